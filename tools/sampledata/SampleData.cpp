/*
 * Gathers the generators that register themselves during static construction, runs them into one
 * SampleSet and packs its two entry lists into archives. The ordinary generators come first, then
 * the queued derived pictures, then the generators that read the others' results. Problems are
 * collected under the name of the generator at work instead of stopping the run, so one run shows
 * them all, and a single one keeps both archives from being written.
 */
#include "tools/sampledata/SampleData.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "tools/kezpack/ImageFiles.h"
#include "tools/kezpack/KehEncoder.h"

namespace sampledata {

namespace {

struct Registered {
    Generator generator;
    Registrar::Order order;
};

// Built on first use, so registrars in any file may run before or after this one.
std::map<std::string, Registered>& Registry() {
    // The map sorts by name, so the run order does not depend on the order in which the registrars
    // were constructed.
    static std::map<std::string, Registered> generators;
    return generators;
}

// The generators of one pass, by name.
std::vector<std::pair<std::string, Generator>> Pass(Registrar::Order order) {
    std::vector<std::pair<std::string, Generator>> pass;
    for (const auto& [name, r] : Registry())
        if (r.order == order) pass.emplace_back(name, r.generator);
    return pass;
}

// Names registered twice; reported by the run rather than at static construction.
std::vector<std::string>& RegistryClashes() {
    static std::vector<std::string> clashes;
    return clashes;
}

}  // namespace

Registrar::Registrar(const char* name, Generator generator, Order order) {
    // emplace leaves an existing entry alone: the first generator of a name stays, and the second
    // is only noted as a clash.
    if (!Registry().emplace(name, Registered{generator, order}).second) RegistryClashes().push_back(name);
}

std::vector<std::string> GeneratorNames() {
    std::vector<std::string> names;
    for (const auto& [name, r] : Registry()) names.push_back(name);
    return names;
}

void SampleSet::Fail(const std::string& reason) {
    errors_.push_back("generator " + generator_ + ": " + reason);
}

// The one way into either archive. A bad or repeated name is recorded as an error and the entry
// dropped, so the first of two equal names stays and the generator goes on unaware.
void SampleSet::Add(std::vector<kezpack::ArchiveEntry>& archive, const char* archiveName,
                    const std::string& name, std::vector<uint8_t> bytes) {
    std::string why = kezpack::CheckEntryName(name);
    if (why.empty()) {
        // Compares keys, not names, so two spellings that a lookup could not tell apart count as
        // the same entry.
        std::string key = kezpack::EntryKey(name);
        auto same = std::find_if(archive.begin(), archive.end(), [&](const kezpack::ArchiveEntry& e) {
            return kezpack::EntryKey(e.name) == key;
        });
        if (same != archive.end())
            why = "already in " + std::string(archiveName) + " (names are matched ignoring case)";
    }
    if (!why.empty()) {
        Fail("entry \"" + name + "\": " + why);
        return;
    }
    archive.push_back({name, std::move(bytes)});
}

void SampleSet::AddData(const std::string& name, std::vector<uint8_t> bytes) {
    Add(data_, "Plink.kez", name, std::move(bytes));
}

void SampleSet::AddMusic(const std::string& name, std::vector<uint8_t> bytes) {
    Add(music_, "PlinkBGM.kez", name, std::move(bytes));
}

void SampleSet::AddImage(const std::string& name, const Picture& picture) {
    if (picture.Width() == 0 || picture.Height() == 0) {
        Fail("picture \"" + name + "\" has no pixels");
        return;
    }
    std::vector<uint16_t> pixels(picture.Pixels().size());
    // RGB565 keeps 5, 6 and 5 bits of the channels, so a picture read back from its entry can
    // differ slightly from the one drawn.
    std::transform(picture.Pixels().begin(), picture.Pixels().end(), pixels.begin(), kezpack::ToRgb565);
    AddData(name + ".keh", kezpack::EncodeKeh(picture.Width(), picture.Height(), pixels.data()));
}

void SampleSet::AddDerivedImage(const std::string& name, const std::string& of, Derivation derive) {
    // Only queues the request. The generator's name is stored with it because another one will be
    // current when the picture is made.
    derived_.push_back({name, of, generator_, derive});
}

// Works through the queue in order, so a derived picture can be the source of a later one but not
// of an earlier one.
void SampleSet::AddDerivedImages() {
    for (const Derived& d : derived_) {
        SetGenerator(d.generator);
        const std::string key = kezpack::EntryKey(d.of + ".keh");
        auto source = std::find_if(data_.begin(), data_.end(), [&](const kezpack::ArchiveEntry& e) {
            return kezpack::EntryKey(e.name) == key;
        });
        if (source == data_.end()) {
            Fail("picture \"" + d.name + "\" is made from \"" + d.of + "\", which no generator adds");
            continue;
        }
        if (!d.derive) {
            // Without a derivation the encoded bytes are reused, so nothing is decoded. They are
            // copied before AddData grows data_, which may move the entry that source points to.
            std::vector<uint8_t> bytes = source->data;
            AddData(d.name + ".keh", std::move(bytes));
            continue;
        }
        uint32_t width = 0, height = 0;
        std::vector<uint16_t> pixels;
        std::string error;
        if (!kezpack::DecodeKehFile(source->data, &width, &height, &pixels, &error)) {
            Fail("picture \"" + d.of + "\": " + error);
            continue;
        }
        // The derivation gets the colours as stored in the entry, after their reduction to RGB565.
        // Its result passes through AddImage, so an empty picture is an error here too.
        Picture picture(width, height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                picture.Set(static_cast<int>(x), static_cast<int>(y),
                            kezpack::FromRgb565(pixels[size_t{y} * width + x]));
        AddImage(d.name, d.derive(picture));
    }
    // Keeps a second call from adding the same names again.
    derived_.clear();
}

// Expects a picture of 640 x 480 but does not check it: anything larger is cut off, and anything
// smaller leaves black.
void SampleSet::AddSixPieceImage(const std::string& name, const Picture& picture) {
    static const int kLeft[3] = {0, 256, 512};
    static const uint32_t kWidth[3] = {256, 256, 128};
    // The game draws the grid from 16 rows above the screen, so the picture starts 16 rows down.
    for (int piece = 0; piece < 6; ++piece) {
        int column = piece % 3;
        // Piece 4 is column 1 of the lower row: left 256, top 256 - 16 = 240. The upper pieces
        // start at -16, where Crop leaves 16 black rows; the lower ones run to row 495, past the
        // picture's last row 479.
        int top = piece / 3 * 256 - 16;
        AddImage(name + "_" + std::to_string(piece), picture.Crop(kLeft[column], top, kWidth[column], 256));
    }
}

// On failure the set may be partly filled, and error holds one line per problem. On success error
// is left alone.
bool BuildSampleData(SampleSet* set, std::string* error) {
    for (const std::string& clash : RegistryClashes()) set->Fail("two generators are named " + clash);
    for (const auto& [name, generate] : Pass(Registrar::kWithOthers)) {
        set->SetGenerator(name);
        generate(*set);
    }
    // Must stand between the two passes: the sources come from the first, and the second may read
    // the derived pictures.
    set->AddDerivedImages();
    for (const auto& [name, generate] : Pass(Registrar::kAfterOthers)) {
        set->SetGenerator(name);
        generate(*set);
    }
    // Takes the last generator's name off the text failure, which may come from any of them.
    set->SetGenerator("");
    // Asked once, after all drawing, because a generator gets no error back from a text call.
    std::string text = TextFailure();
    if (!text.empty()) set->Fail("text drawing failed: " + text);
    if (set->Errors().empty()) return true;
    error->clear();
    for (const std::string& e : set->Errors()) *error += e + "\n";
    return false;
}

bool WriteSampleData(const std::string& directory, std::string* error) {
    SampleSet set;
    // The directory is not touched until the whole set has been built without errors.
    if (!BuildSampleData(&set, error)) return false;
    std::error_code ec;
    // A directory that already exists is no error, and with ec a failure is returned instead of
    // thrown.
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        *error = directory + ": " + ec.message();
        return false;
    }
    const std::pair<const char*, const std::vector<kezpack::ArchiveEntry>*> archives[] = {
        {"Plink.kez", &set.Data()}, {"PlinkBGM.kez", &set.Music()}};
    // The archives are written one after the other, so if the music archive fails, the new data
    // archive is already in place.
    for (const auto& [file, entries] : archives) {
        std::vector<uint8_t> bytes;
        std::string path = (std::filesystem::path(directory) / file).string();
        // The write runs only if the build succeeded. Either one leaves its reason in error, and
        // the path is then put before it.
        if (!kezpack::BuildArchive(*entries, &bytes, error) ||
            !kezpack::WriteFileReplacing(path, bytes, error)) {
            *error = path + ": " + *error;
            return false;
        }
    }
    return true;
}

}  // namespace sampledata
