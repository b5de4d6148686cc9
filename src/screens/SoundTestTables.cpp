#include "src/screens/SoundTestTables.h"

const int kBgmTestTunes[kBgmTestTuneCount] = {4, 11, 12, 6, 7, 8, 13, 14, 1, 3, 2, 10, 9, 0, 5};

const char* const kSeTestNames[kSeTestCount] = {
    "Hassha",    "Se000002", "Se000003", "Se000004",    "Se000013",    "Se000014",    "SHOUMETU1",
    "SHOUMETU2", "Rakka1",   "Rakka2",   "Se000010",    "Se000022",    "Se000012",    "Se000023",
    "Se000024",  "Se000015", "Se000016", "Se000017",    "Se000018",    "Segig002",    "Segig003",
    "Segig004",  "M_idou",   "Se000013", "M_SESSHOKU1", "M_SESSHOKU2", "M_SESSHOKU3", "Rainbow",
    "Carsol",    "Kettei",   "Cancel",   "Se_10",       "QT3RSE001",   "QT3RSE002",   "QT3RSE003",
    "QT3RSE007", "Se_03b",   "Se_04",    "Ready",       "Go",          "Out",         "Clear",
    "Se_05",     "Se_06",    "Cpu_demo", "Cpu_door",
};

const VoiceTestSet kVoiceTestSets[kVoiceTestSetCount] = {
    {"DUV VOICE",
     {"Name_0", "Toujou_0", "SOUKOUGEKI_0", "CHUUKOUGEKI_0", "DAIKOUGEKI_0", "DAIKOUGEKI2_0", "Damage_0",
      "Shouri_0", "URESHIINORESU", "AAKANDORESU", "YARURE_SU"}},
    {"PELLO VOICE",
     {"Name_1", "Toujou_1", "SHOUKOUGEKI_1", "CHUUKOUGEKI_1", "DAIKOUGEKI_1", "Damage_1", "Shouri_1",
      "KANGEKIDESUWA", "Ikkuwayo", "Namida"}},
    {"OKKU VOICE",
     {"Name_2", "Toujou_2", "SOUKOUGEKI_2", "CHUUKOUGEKI_2", "DAIKOUGEKI_2", "Damage_2", "Shouri_2", "Yo_shi",
      "Hakase", "URESHIINA", "Yaruzo"}},
    {"GLOMPER VOICE",
     {"Name_3", "SHOUKOUGEKI_3", "CHUUKOUGEKI_3", "DAIKOUGEKI_3", "DAMAGE_TIBGUN", "DAMAGE_GEROCCHO",
      "DAMAGE_GIEE", "DAMAGE_ITAINDANA", "DAMAGE_UGIEE", "DAMAGE_UGU", "Shouri_3", "Nanda_na", "SHIAWASEDADO",
      "Yarudo_"}},
    {"NIB VOICE",
     {"Name_4", "Toujou_4", "TOUJOU_NAKAYOSHI", "SHOUKOUGEKI_4", "CHUUKOUGEKI_4", "DAMAGE_KEHO", "Shouri_4",
      "YOROREIHI", "Ikkuzo"}},
    {"SNOOK VOICE",
     {"Name_5", "Toujou_5", "SHOUKOUGEKI_5", "CHUUKOUGEKI_5", "DAIKOUGEKI_5", "Damage_5", "Shouri_5",
      "Shouri2_5", "SAAISHONIASHOBOU", "SAAISHONIASHOBOU", "BOKUHASHIAWASE", "Ikuyo"}},
    {"ZEEP VOICE",
     {"Name_6", "Toujou_6", "SHOUKOUGEKI_6", "CHUUKOUGEKI_6", "DAIKOUGEKI_6", "Damage_6", "Shouri_6",
      "Kekeke", "TANOSHIINA", "Yaruzo_6"}},
    {"DAME Q VOICE",
     {"Name_7", "Chucchu", "SHOUKOUGEKI_7", "CHUUKOUGEKI_7", "DAIKOUGEKI_7", "DAMAGE_AAA", "DAMAGE_MAKENAIWA",
      "Shouri_7", "AAN_SHIAWASE", "Iiwa_"}},
    {"TIBBOLO VOICE",
     {"Name_8", "Toujou_8", "SHOKOUGEKI_8", "CHUUKOUGEKI_8", "DAIKOUGEKI_8", "Damage_8", "Shouri_8",
      "NAKINAGARA", "Tasogare", "Ureshii"}},
    {"ROLPH VOICE",
     {"Name_9", "DAMAGE_KOSHAKUNA", "DAMAGE_MADAMADA", "Shori_9", "OROKADESUNE", "BEAUTIFUL", "Yare"}},
    {"ZOFF VOICE",
     {"Toujou_42", "NAKAYOUSHI", "DAIKOUGEKI_4", "DAMAGE_KEPO", "Shouri_42", "ZOFFU_URESHISOUNI",
      "Yaruzo_4"}},
    {"DUV SE", {"Duvu_01", "Duvu_02", "Duvu_03"}},
    {"PELLO SE", {"Pel_01", "Pel_02", "Pel_03", "Pel_04", "Pel_05"}},
    {"OKKU SE", {"Okk_01", "Okk_02", "Okk_03", "Okk_04", "Okk_05", "Okk_06"}},
    {"GLOMPER SE", {"Glom_01", "Glom_02", "Glom_03b", "Glom_04", "Glom_05"}},
    {"NIB SE", {"Nib_01", "Nib_02", "Nib_03", "Nib_04", "Nib_05", "Nib_06"}},
    {"SNOOK SE", {"Snook_01", "Snook_02", "Snook_03", "Snook_04", "Snook_05"}},
    {"ZEEP SE", {"Zep_01", "Zep_02", "Zep_03", "Zep_04"}},
    {"DAME Q SE", {"Dmq_01", "Dmq_02", "Dmq_03", "Dmq_04", "Dmq_05"}},
    {"TIBBOLO SE", {"Tib_01", "Tib_02", "Tib_03", "Tib_04"}},
    {"ROLPH SE", {"Rol_01", "Rol_02", "Rol_03", "Rol_04", "Rol_05", "Rol_06", "Rol_07a"}},
};

int VoiceTestSampleCount(int set) {
    if (set < 0 || set >= kVoiceTestSetCount) return 0;
    int n = 0;
    while (n < kVoiceTestMaxSamples && kVoiceTestSets[set].samples[n]) ++n;
    return n;
}
