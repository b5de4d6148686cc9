// The characters as the sample art names them. Picture names number a character either by its
// character index (the "ch<c>..." pictures) or by its art number (icons, faces, name plates, the
// next-opponent and ending pictures: CharacterArtIndex of the game).
#pragma once

namespace sampledata {

// By character index 0-9.
inline constexpr const char* kCharacterNames[10] = {"ROLPH",  "OKKU",  "SNOOK", "DUV",      "GLOMPER",
                                                    "DAME Q", "PELLO", "ZEEP",  "NIB&ZOFF", "TIBBOLO"};
// By art number 0-9.
inline constexpr const char* kArtNames[10] = {"DUV",  "SNOOK", "PELLO",    "GLOMPER", "DAME Q",
                                              "OKKU", "ZEEP",  "NIB&ZOFF", "TIBBOLO", "ROLPH"};

}  // namespace sampledata
