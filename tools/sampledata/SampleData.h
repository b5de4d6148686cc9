// The sample data set: generators that fill the data archive (Plink.kez) and the music archive
// (PlinkBGM.kez) with entries made from scratch.
//
// A generator is one file gen_<area>.cpp with a function that adds entries, registered by a
// static Registrar:
//
//     static void GenerateLogo(sampledata::SampleSet& set) { ... set.AddImage("logo00", picture); }
//     static const sampledata::Registrar kLogo("logo", GenerateLogo);
//
// Generators run in the order of their names (those that read the others' entries after the
// rest), so the archives come out the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kezpack/KezPackArchive.h"
#include "tools/sampledata/Picture.h"

namespace sampledata {

class SampleSet {
public:
    // An entry of the data archive under its full name ("title.pat", "demokey0.dat").
    void AddData(const std::string& name, std::vector<uint8_t> bytes);
    // An entry of the music archive ("bgm00.bgm").
    void AddMusic(const std::string& name, std::vector<uint8_t> bytes);
    // The picture as "<name>.keh" in the data archive.
    void AddImage(const std::string& name, const Picture& picture);
    // A full-screen picture as the six pieces "<name>_0" to "<name>_5": a 3 x 2 grid of
    // 256 x 256, 256 x 256 and 128 x 256, covering 640 x 512 with the picture in rows 16-495 (the
    // rows the screen shows) and black above and below it.
    void AddSixPieceImage(const std::string& name, const Picture& picture);
    // "<name>.keh" made from the picture "<of>.keh" that a generator adds, through `derive` (null:
    // the same picture): art that is another picture of the set in a second form. Made once every
    // generator has run, so the picture may come from any of them; one missing fails the run.
    using Derivation = Picture (*)(const Picture&);
    void AddDerivedImage(const std::string& name, const std::string& of, Derivation derive = nullptr);
    // Makes the whole run fail with this reason (for a generator's own checks).
    void Fail(const std::string& reason);

    const std::vector<kezpack::ArchiveEntry>& Data() const { return data_; }
    const std::vector<kezpack::ArchiveEntry>& Music() const { return music_; }
    const std::vector<std::string>& Errors() const { return errors_; }

    // The generator now running, named in error messages.
    void SetGenerator(const std::string& name) { generator_ = name; }
    // Adds the derived pictures; BuildSampleData calls it after the generators.
    void AddDerivedImages();

private:
    struct Derived {
        std::string name, of, generator;
        Derivation derive;
    };
    void Add(std::vector<kezpack::ArchiveEntry>& archive, const char* archiveName, const std::string& name,
             std::vector<uint8_t> bytes);

    std::vector<kezpack::ArchiveEntry> data_;
    std::vector<kezpack::ArchiveEntry> music_;
    std::vector<std::string> errors_;
    std::string generator_;
    std::vector<Derived> derived_;
};

using Generator = void (*)(SampleSet&);

struct Registrar {
    // kAfterOthers: a generator that reads what the others made (SampleSet::Data), such as play
    // recorded over the sample art; it runs once every other generator and derived picture has.
    enum Order { kWithOthers, kAfterOthers };
    Registrar(const char* name, Generator generator, Order order = kWithOthers);
};

// Names of the registered generators, by name.
std::vector<std::string> GeneratorNames();
// Runs every generator into the set; false with the reasons, one a line.
bool BuildSampleData(SampleSet* set, std::string* error);
// Builds the set and writes Plink.kez and PlinkBGM.kez into the directory, each replacing any
// earlier file only once it is complete.
bool WriteSampleData(const std::string& directory, std::string* error);

}  // namespace sampledata
