/*
 * Runs one kezpack command: RunCommand picks a handler by the first argument, and the handler
 * checks its own argument count, does the work and returns the exit status. Archives are read
 * through KezArc and written through BuildArchive and WriteFileReplacing, while the picture
 * commands decode a whole file to pixels, convert them between RGB565 and 24-bit colour, and
 * encode again. Results go to `out` and complaints to `err`. Create stops at the first problem,
 * whereas Extract carries on with the remaining entries and returns 1 at the end if one failed.
 */
#include "tools/kezpack/KezPackCommand.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "kezlib/KezArc.h"
#include "kezlib/KezReport.h"
#include "tools/kezpack/ImageFiles.h"
#include "tools/kezpack/KehEncoder.h"
#include "tools/kezpack/KezPackArchive.h"

namespace kezpack {

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage:\n"
    "  kezpack create OUT.kez FILE|DIR...       pack files (directories recursively) under their base names\n"
    "  kezpack list ARCHIVE                     name, offset and size of every entry\n"
    "  kezpack extract ARCHIVE [NAME...] [-C DIR]  write entries (all by default) into DIR (default .)\n"
    "  kezpack keh2bmp IN.keh OUT.bmp           decode a .keh picture to a 24-bit BMP\n"
    "  kezpack bmp2keh IN.bmp|IN.tga OUT.keh    encode an 8/24-bit BMP or 32-bit TGA picture as .keh\n";

// Routes the library's reports to standard error while a command runs.
class ReportsToStderr {
public:
    // The old flags are put back by the destructor, so they return on every way out of the
    // command.
    ReportsToStderr() : saved_(g_kezReportFlags) { g_kezReportFlags = KEZ_REPORT_DEBUGGER; }
    ~ReportsToStderr() { g_kezReportFlags = saved_; }

private:
    uint8_t saved_;
};

// Folds ASCII letters only, the same rule as EntryKey, so Create finds the same clashes as
// BuildArchive.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Returns the failure status so that a caller can return it at once or store it and go on.
int Fail(std::ostream& err, const std::string& file, const std::string& reason) {
    err << "kezpack: " << file << ": " << reason << "\n";
    return 1;
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "kezpack: " << problem << "\n" << kUsage;
    return 2;
}

// Why the archive did not open, as far as its first bytes tell.
std::string ArchiveOpenReason(const std::string& path) {
    std::error_code ec;
    // Reached only after Open has failed, so the checks run from a missing file to a wrong header,
    // and what is left is blamed on the directory.
    if (!fs::is_regular_file(path, ec)) return ec ? ec.message() : "no such file";
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, &bytes, &error)) return error;
    // The size is tested first so that the comparisons stay inside the buffer. Bytes 3 and 7 are
    // not compared.
    if (bytes.size() < 32 || std::memcmp(bytes.data(), "KEZ", 3) != 0 ||
        std::memcmp(bytes.data() + 4, "001", 3) != 0)
        return "not a .kez archive (no KEZ 001 header)";
    return "damaged directory (see the report above)";
}

// Why the game could never load entry i by its name; empty when it can.
std::string UnreachableReason(const KezArc& arc, uint32_t i) {
    const char* name = arc.GetEntry(i)->name;
    if (std::strchr(name, '\\')) return "unreachable: the name holds a backslash";
    // A lookup that lands on another index means that a different entry answers to this name, so
    // this one's data cannot be reached by it.
    if (arc.Find(name) != static_cast<int>(i)) return "hidden by an earlier entry of that name";
    return {};
}

bool OpenArchive(KezArc* arc, const std::string& path, std::ostream& err) {
    if (arc->Open(path.c_str())) return true;
    Fail(err, path, ArchiveOpenReason(path));
    return false;
}

// Why an entry name cannot be written as a file in the target directory; empty when it can.
std::string UnsafeOutputName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return "the entry name is not a file name";
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return "the entry name holds a path separator or control character";
    return {};
}

int Create(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 3) return Usage(err, "create needs an archive name and at least one file or directory");
    const std::string& output = args[1];
    std::error_code ec;
    // The weak form is used because the output need not exist yet. The full path lets the same
    // file be recognised however it was spelled.
    fs::path outputFull = fs::weakly_canonical(fs::absolute(output), ec);

    struct Source {
        std::string name;
        std::string path;
    };
    std::vector<Source> sources;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> files;
            // An error ends the loop with `ec` set, and the check after it turns that into a
            // failure rather than packing a partial list.
            for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec)) files.push_back(it->path());
            if (ec) return Fail(err, arg, "cannot read the directory: " + ec.message());
            // Directory order is unspecified, so sorting makes the same tree give the same entry
            // order each time.
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) {
                // An archive written into a directory being packed must not pack its old self.
                fs::path full = fs::weakly_canonical(fs::absolute(f), ec);
                // The .part name is the temporary file that WriteFileReplacing makes beside the
                // output.
                if (full == outputFull || full.string() == outputFull.string() + ".part") continue;
                // Only the base name is stored, so a/x.keh and b/x.keh both become x.keh and are
                // refused below.
                sources.push_back({f.filename().string(), f.string()});
            }
        } else if (fs::is_regular_file(arg, ec)) {
            sources.push_back({fs::path(arg).filename().string(), arg});
        } else {
            return Fail(err, arg, "no such file or directory");
        }
    }

    std::map<std::string, std::string> byName;
    std::vector<ArchiveEntry> entries;
    entries.reserve(sources.size());
    for (const Source& s : sources) {
        std::string why = CheckEntryName(s.name);
        if (!why.empty()) return Fail(err, s.path, why);
        // emplace leaves an existing element alone, so on a clash it->second is still the path of
        // the first file, which the message needs. BuildArchive would refuse the clash too, but it
        // knows only names.
        auto [it, fresh] = byName.emplace(Lower(s.name), s.path);
        if (!fresh)
            return Fail(err, s.path,
                        "same entry name as " + it->second + " (names are matched ignoring case)");
        ArchiveEntry e;
        e.name = s.name;
        std::string error;
        // All the sources are in memory before the output is touched, so an unreadable file leaves
        // an existing archive as it was.
        if (!ReadWholeFile(s.path, &e.data, &error)) return Fail(err, s.path, error);
        entries.push_back(std::move(e));
    }

    std::vector<uint8_t> archive;
    std::string error;
    if (!BuildArchive(entries, &archive, &error)) return Fail(err, output, error);
    if (!WriteFileReplacing(output, archive, &error)) return Fail(err, output, error);
    out << output << ": " << entries.size() << " entries, " << archive.size() << " bytes\n";
    return 0;
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return Usage(err, "list needs exactly one archive");
    KezArc arc;
    if (!OpenArchive(&arc, args[1], err)) return 1;
    char line[128];
    std::snprintf(line, sizeof line, "%-32s %10s %10s\n", "name", "offset", "size");
    out << line;
    for (uint32_t i = 0; i < arc.GetCount(); ++i) {
        const KezArcEntry* e = arc.GetEntry(i);
        std::snprintf(line, sizeof line, "%-32s %10" PRIu32 " %10" PRIu32, e->name, e->offset, e->size);
        out << line;
        // Entries that cannot be looked up are still listed, with the reason after the size.
        std::string note = UnreachableReason(arc, i);
        if (!note.empty()) out << "  (" << note << ")";
        out << "\n";
    }
    return 0;
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string archivePath;
    std::string target = ".";
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-C") {
            // Steps over the option's value so that it is not taken for a name. -C may stand
            // anywhere after the command, and the last one given counts.
            if (++i == args.size()) return Usage(err, "-C needs a directory");
            target = args[i];
        } else if (archivePath.empty()) {
            // The first argument that is not part of -C is the archive, and the later ones are
            // entry names.
            archivePath = args[i];
        } else {
            names.push_back(args[i]);
        }
    }
    if (archivePath.empty()) return Usage(err, "extract needs an archive");
    KezArc arc;
    if (!OpenArchive(&arc, archivePath, err)) return 1;

    std::vector<int> chosen;
    int status = 0;
    if (names.empty()) {
        for (uint32_t i = 0; i < arc.GetCount(); ++i) {
            // Load goes by name, so a hidden entry would come out with the earlier entry's data.
            // If entries 0 and 1 share a name, Find gives 0 for both and only 0 is chosen.
            // Skipping does not change the exit status.
            if (arc.Find(arc.GetEntry(i)->name) == static_cast<int>(i))
                chosen.push_back(static_cast<int>(i));
            else
                err << "kezpack: " << archivePath << ": skipping entry " << i << " \""
                    << arc.GetEntry(i)->name << "\", hidden by an earlier entry of that name\n";
        }
    } else {
        for (const std::string& name : names) {
            // A missing name sets the status to 1, but the other names are still extracted.
            int i = arc.Find(name.c_str());
            if (i < 0)
                status = Fail(err, archivePath, "no entry named \"" + name + "\"");
            else
                chosen.push_back(i);
        }
    }

    std::error_code ec;
    // create_directories returns false when the directory is already there, so success is judged
    // by the error code and by what now exists.
    fs::create_directories(target, ec);
    if (ec || !fs::is_directory(target, ec)) return Fail(err, target, "cannot make the target directory");
    for (int i : chosen) {
        const KezArcEntry* e = arc.GetEntry(static_cast<uint32_t>(i));
        std::string why = UnsafeOutputName(e->name);
        if (!why.empty()) {
            // A refused name counts as a failure even when the whole archive is being extracted.
            status = Fail(err, archivePath, "refusing to write \"" + std::string(e->name) + "\": " + why);
            continue;
        }
        if (names.empty()) {
            std::string note = UnreachableReason(arc, static_cast<uint32_t>(i));
            if (!note.empty()) {
                err << "kezpack: " << archivePath << ": skipping entry " << i << " \"" << e->name << "\", "
                    << note << "\n";
                continue;
            }
        }
        fs::path file = fs::path(target) / e->name;
        // Writing through a link could land outside the target directory.
        bool linked = fs::is_symlink(fs::symlink_status(file, ec)) ||
                      fs::is_symlink(fs::symlink_status(file.string() + ".part", ec));
        // The .part path is checked as well because WriteFileReplacing opens that one first and
        // would follow a link there.
        if (linked) {
            status = Fail(err, file.string(), "refusing to write through a symbolic link");
            continue;
        }
        void* data = nullptr;
        if (!arc.Load(e->name, &data, e->size, 0)) {
            status = Fail(err, archivePath, "cannot read entry \"" + std::string(e->name) + "\"");
            continue;
        }
        // The bytes are copied into the vector that WriteFileReplacing takes, and the buffer from
        // Load is then released with free.
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        std::vector<uint8_t> copy(bytes, bytes + e->size);
        std::free(data);
        std::string error;
        if (!WriteFileReplacing(file.string(), copy, &error)) {
            status = Fail(err, file.string(), error);
            continue;
        }
        // Printed only after the rename has succeeded, so the output lists just the files that
        // were written.
        out << file.string() << "\n";
    }
    return status;
}

int KehToBmp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) return Usage(err, "keh2bmp needs an input and an output file");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(args[1], &bytes, &error)) return Fail(err, args[1], error);
    uint32_t width, height;
    std::vector<uint16_t> pixels;
    if (!DecodeKehFile(bytes, &width, &height, &pixels, &error)) return Fail(err, args[1], error);
    // Sized beforehand because transform writes through the iterator and does not grow the vector.
    std::vector<Rgb> rgb(pixels.size());
    std::transform(pixels.begin(), pixels.end(), rgb.begin(), FromRgb565);
    if (!WriteFileReplacing(args[2], EncodeBmp24(width, height, rgb.data()), &error))
        return Fail(err, args[2], error);
    out << args[2] << ": " << width << "x" << height << "\n";
    return 0;
}

int BmpToKeh(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) return Usage(err, "bmp2keh needs an input and an output file");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(args[1], &bytes, &error)) return Fail(err, args[1], error);
    uint32_t width, height;
    std::vector<Rgb> rgb;
    if (!DecodeImageFile(args[1], bytes, &width, &height, &rgb, &error)) return Fail(err, args[1], error);
    // An empty picture is turned away here, before the encoder is given a pointer to no pixels.
    if (width == 0 || height == 0) return Fail(err, args[1], "the picture has no pixels");
    std::vector<uint16_t> pixels(rgb.size());
    // RGB565 keeps 5, 6 and 5 bits of the channels, so the low bits of 8-bit colour are lost in
    // this direction.
    std::transform(rgb.begin(), rgb.end(), pixels.begin(), ToRgb565);
    if (!WriteFileReplacing(args[2], EncodeKeh(width, height, pixels.data()), &error))
        return Fail(err, args[2], error);
    out << args[2] << ": " << width << "x" << height << "\n";
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Must come before args[0] is read.
    if (args.empty()) return Usage(err, "no command given");
    // Lives until the handler has returned, so it covers the reports of the whole command.
    ReportsToStderr reports;
    const std::string& command = args[0];
    if (command == "create") return Create(args, out, err);
    if (command == "list") return List(args, out, err);
    if (command == "extract") return Extract(args, out, err);
    if (command == "keh2bmp") return KehToBmp(args, out, err);
    if (command == "bmp2keh") return BmpToKeh(args, out, err);
    // Help that was asked for goes to `out` with status 0, while the same text after a mistake
    // goes to `err` with status 2.
    if (command == "-h" || command == "--help" || command == "help") {
        out << kUsage;
        return 0;
    }
    return Usage(err, "unknown command \"" + command + "\"");
}

}  // namespace kezpack
