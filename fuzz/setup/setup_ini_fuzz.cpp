// The launcher's ini and the registry hive, both read from the fuzz input, and the line breaks
// of its messages.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/save/FuzzDir.h"
#include "setup/DxProbe.h"
#include "setup/SetupConfig.h"
#include "setup/SetupDetect.h"

namespace {

void SetUpOnce() {
    static bool done = [] {
        EnterFuzzDir();
        setenv("XDG_CONFIG_HOME", std::filesystem::current_path().c_str(), 1);
        mkdir("plinkaroo", 0700);
        SetLevelProbe([] { return uint32_t{kDxLevel8}; });
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    PutFuzzFile(kSetupIniName, data, size);
    PutFuzzFile("plinkaroo/hkcu.ini", data, size);

    int all = LoadSetupIni();
    bool cut = false;
    for (const SetupTextKey& k : kSetupTextKeys) {
        const std::string& text = g_setupTexts.*k.text;
        FUZZ_CHECK(text.size() < kSetupTextRoom);
        FUZZ_CHECK(text.find('\0') == std::string::npos);
        FUZZ_CHECK(!k.newlines || text.find("\\n") == std::string::npos);
        cut = cut || text.size() >= kSetupTextRoom - 2;
    }
    FUZZ_CHECK(all == (cut ? 0 : 1));

    // The input names its own key and value when it holds [Reg] lines.
    DetectInstallState();
    FUZZ_CHECK(g_setupState.installed == 0 || g_setupState.installDir.size() < kSetupRegDataRoom);
    FUZZ_CHECK(g_setupState.installed == 1 || g_setupState.installDir.empty());

    std::string text(reinterpret_cast<const char*>(data), size);
    ConvertNewlines(text);
    FUZZ_CHECK(text.size() == size);
    FUZZ_CHECK(text.find("\\n") == std::string::npos);
    return 0;
}
