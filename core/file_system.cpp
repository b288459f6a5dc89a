/*
 * Reads, writes, lists and removes files by name, on top of std::filesystem and the stream class
 * stdio_file. Whole-file writes meet in write_whole_file, which opens an output_file, lets a
 * callback fill it and hands the callback's verdict to finish. Whole-file loads take the size of
 * an opened file, read it in one call and fail on a short count; read_input_text also takes pipes,
 * piece by piece. Failures mostly come back as results, but the calls into std::filesystem made
 * without an error code can throw. The object keeps two strings between calls: the root folder,
 * put before log file names, and the last current folder asked for.
 */
#include "core/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "core/file_open.h"
#include "core/input_cache.h"
#include "core/log_manager.h"
#include "core/output_file.h"
#include "core/root.h"
#include "core/string_utils.h"
#include "core/text_forms.h"

namespace zt::fs {

namespace stdfs = std::filesystem;

namespace {

void log_error(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::core, 0, function, line, text);
}

} // namespace

// Used with std::unique to merge runs of slashes: "a//b///c" becomes "a/b/c".
bool slash_pred(char a, char b) {
    return a == '/' && b == '/';
}

// The result keeps a failed open apart from a failed write, so callers log their own "cannot open"
// line for the first alone. An exception from the open counts as a failed open; one thrown by the
// callback passes through to the caller.
write_result write_whole_file(const std::string& path, const std::function<bool(i_file&)>& write) {
    if (path.empty() || refuse_nul_path("write_whole_file", path)) return write_result::open_failed;
    output_file out;
    try {
        if (!out.open(path)) return write_result::open_failed;
    } catch (const std::exception&) {
        return write_result::open_failed;
    }
    // A false from the callback still goes through finish, which has to know that the text is not
    // whole.
    const bool written = write(out.file());
    return out.finish(written);
}

// An empty text holds none, and neither does a UTF-8 byte order mark followed by blanks: the
// mark's three bytes are dropped first, then a single character outside the blanks and zero bytes
// makes the answer false.
bool holds_no_text(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != '\0') return false;
    return true;
}

// Logs under the name of read_input_text, whichever function calls it.
void log_no_text(const std::string& path) {
    log_error("read_input_text", __LINE__, [&] { return ssb("<%s> holds no text", path).c_str(); });
}

namespace {

// Whether the regular file `path` begins with gzip's two magic bytes.
bool gzip_file(const std::string& path) {
    // A stream of its own, so no position of an already opened handle moves. A file shorter than
    // two bytes fails the read and is not gzip.
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && text::gzip_magic(std::string_view(head, 2));
}

} // namespace

std::string extension_advice(const std::string& path, const std::string& ext) {
    // A name that ends in ".gz" names the reader by the extension before it ("m.mps.gz": mps).
    std::string advised = ext;
    // The length test leaves a file called just ".gz" with the given extension, as nothing stands
    // before the suffix.
    const bool gz_name = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
    if (gz_name) {
        std::string inner;
        if (str_util::get_file_extension(path.substr(0, path.size() - 3), inner)) advised = inner;
    }
    std::error_code ec;
    // The kind is settled before any byte is looked at: opening a FIFO just to peek could wait for
    // a writer and would take bytes from its reader. A missing path is no regular file either and
    // gets the advice about pipes and links.
    if (stdfs::is_regular_file(path, ec) && !is_pipe(path)) {
        if (gzip_file(path)) return text::gzip_advice(path, advised);
        return "rename the file or give it through a link whose name has one (ln -s " + path + " q." + advised + ").";
    }
    return "give a pipe or a file without one through a FIFO or a link whose name has one (mkfifo q." + advised +
           ", or ln -s /dev/stdin q." + advised + ").";
}

namespace {

input_read whole_text(const std::string& path, const std::string& text, bool blank_is_text) {
    if (blank_is_text || !holds_no_text(text)) return input_read::text;
    log_no_text(path);
    return input_read::no_text;
}

} // namespace

// The text is cleared first and is complete only when the result is input_read::text. After a
// short read of a regular file it still has the size the file reported, not the count read. With
// blank_is_text an empty file is a valid, empty text.
input_read read_input_text(i_file& file, const std::string& path, std::string& text, bool blank_is_text) {
    text.clear();
    std::error_code ec;
    if (stdfs::is_regular_file(path, ec)) {
        const uint64_t size = file.get_file_size();
        text.resize(static_cast<size_t>(size));
        const size_t got = size == 0 ? 0 : file.read_buf(text.data(), text.size());
        return got < size ? input_read::short_read : whole_text(path, text, blank_is_text);
    }
    if (!is_pipe(path)) return input_read::not_a_file;
    // The text grows in place, in pieces as large as the pipe stream's reads; a text a run kept
    // (core/file_open.h) is read from memory, whose size is known.
    constexpr size_t piece = size_t{1} << 20;
    // The extra piece leaves room for the last, short read. A kept text of 5 MiB reserves 6 MiB:
    // five full pieces, then a sixth that gets nothing, all without moving the buffer.
    text.reserve(static_cast<size_t>(file.get_file_size()) + piece);
    // The pipe's stream reads on through signals: a short read is its end, or a failure it flags
    // (a stop request, no more text within the bound).
    for (size_t used = 0;;) {
        // A text of 2.5 MiB takes three rounds: two full pieces, then half a piece, after which
        // the buffer is cut from 3 to 2.5 MiB. A length that is an exact multiple of the piece
        // needs one more round that reads nothing.
        text.resize(used + piece);
        const size_t got = file.read_buf(text.data() + used, piece);
        used += got;
        if (got < piece) {
            // Cut before the text is noted, or other readers would get the unused tail of the
            // piece as well.
            text.resize(used);
            const bool whole = !file.failed();
            // A run's other readers take this same text; the pipe of this process is read out.
            note_pipe_read(path, text, whole);
            return whole ? whole_text(path, text, blank_is_text) : input_read::short_read;
        }
    }
}

// The fallback serves calls made while there is no global root or the root has no file system. It
// is a separate object with its own root folder, so a root set on one is not seen through the
// other.
i_file_system& service() {
    if (global_root* root = global_root::instance())
        if (i_file_system* files = root->file_system()) return *files;
    static file_system fallback;
    return fallback;
}

bool file_system::set_root_dir(const std::string& dir) {
    return verify_dir_path(root_dir_, dir);
}

// Returns null on every failure. Only the write and append openers ask for the folder, so trying
// to read a missing path creates nothing.
std::shared_ptr<i_file> file_system::open_file(const std::string& name, file_mode mode, bool make_folder) {
    if (name.empty()) {
        log_error("open_file", __LINE__, [] { return ssb("File name is empty !", "").c_str(); });
        return nullptr;
    }
    if (make_folder) {
        std::string folder;
        if (str_util::get_directory_from_path(name, folder)) {
            // A file standing in the way of the folder makes create_path throw; here that is just
            // a failed open, so the whole-file operations keep their bool results.
            try {
                // create_path also demands that the folder be writable, so a folder without that
                // right fails the open even where the file exists and could itself be written.
                if (!create_path(folder)) return nullptr;
            } catch (const std::exception&) {
                return nullptr;
            }
        }
    }
    auto file = std::make_shared<stdio_file>();
    if (!file->open(name, mode)) return nullptr;
    return file;
}

std::shared_ptr<i_file> file_system::open_read_file(const std::string& name) {
    return open_file(name, read_mode, false);
}

std::shared_ptr<i_file> file_system::open_write_file(const std::string& name) {
    return open_file(name, write_mode, true);
}

std::shared_ptr<i_file> file_system::open_append_file(const std::string& name) {
    return open_file(name, append_mode, true);
}

// Opens for appending under the root folder, without creating folders. On failure the caller gets
// null and the reason in errno.
std::shared_ptr<i_file> file_system::open_log_file(const std::string& name) {
    try {
        auto file = std::make_shared<stdio_file>();
        // Both settings come before the open, so they already hold while it runs.
        file->set_silent_logging(true);
        file->set_line_output(true);
        if (file->open(root_dir_ + name, append_mode)) return file;
        // Destroying the file object may change errno. The reason is saved, the object dropped
        // here rather than at the end of the scope, and the reason put back last.
        const int reason = errno;
        file.reset();
        errno = reason;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
    }
    return nullptr;
}

// Copies through memory, so the whole source must fit there. An empty source is refused as
// unreadable.
bool file_system::copy_file(const std::string& source, const std::string& destination) {
    std::string folder;
    // Makes one level only: for "a/b/c.txt" the folder "a" must exist already. This happens before
    // the source is opened, so a missing source can still leave a new folder behind.
    if (str_util::get_directory_from_path(destination, folder) && !create_directory(folder)) return false;
    std::shared_ptr<i_file> in = open_read_file(source);
    if (!in) {
        log_error("copy_file", __LINE__, [&] { return ssb("File <%s> does not exist !", source).c_str(); });
        return false;
    }
    const uint64_t size = in->get_file_size();
    std::unique_ptr<uint8_t, void (*)(void*)> buffer(
        size > 0 ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size))) : nullptr, std::free);
    if (size > 0 && !buffer) {
        log_error("copy_file", __LINE__, [&] { return ssb("Cannot read file <%s> !", source).c_str(); });
        return false;
    }
    const size_t got = size > 0 ? in->read_buf(buffer.get(), static_cast<size_t>(size)) : 0;
    if (got == 0) {
        log_error("copy_file", __LINE__, [&] { return ssb("Cannot read file <%s> !", source).c_str(); });
        return false;
    }
    // The read count is checked inside the callback, so a source that came up short ends as a
    // failed write and not as a finished copy.
    const write_result r =
        write_whole_file(destination, [&](i_file& out) { return got == size && out.write_buf(buffer.get(), got) == size; });
    if (r == write_result::open_failed)
        log_error("copy_file", __LINE__, [&] { return ssb("Cannot create file <%s> !", destination).c_str(); });
    return r == write_result::written;
}

// The block's memory must come from malloc or be null, since it is resized with realloc and freed
// with free; it stays the block's afterwards. A failed open or an empty file leaves the block as
// it was, while a short read returns false with the block already at the new size.
bool file_system::load_from_file(const std::string& name, byte_block& block) {
    std::shared_ptr<i_file> in = open_read_file(name);
    if (!in) return false;
    if (!in->is_open()) {
        log_error("load_from_file", __LINE__,
                  [&] { return ssb("Cannot open file: <%s> (load from file).", name).c_str(); });
        return false;
    }
    const uint64_t size = in->get_file_size();
    if (size == 0) {
        log_error("load_from_file", __LINE__,
                  [&] { return ssb("Input data size = 0!   File: <%s>", name).c_str(); });
        return false;
    }
    if (block.size != size || block.data == nullptr) {
        void* grown = block.data ? std::realloc(block.data, static_cast<size_t>(size))
                                 : std::malloc(static_cast<size_t>(size));
        if (grown == nullptr) {
            // A failed realloc leaves the old memory allocated, so it is freed here and the block
            // is left empty and consistent.
            std::free(block.data);
            block.data = nullptr;
            block.size = 0;
            log_error("load_from_file", __LINE__, [&] {
                return ssb("Creation of byte block error. (block size = %zd).  For file: <%s>",
                           static_cast<int64_t>(size), name)
                    .c_str();
            });
            return false;
        }
        block.data = static_cast<uint8_t*>(grown);
    }
    block.size = size;
    return in->read_buf(block.data, static_cast<size_t>(size)) == size;
}

// An empty file is a failure here. The string is untouched until the size is known; after a short
// read it has the full size although the result is false.
bool file_system::load_str_from_file(const std::string& name, std::string& text) {
    std::shared_ptr<i_file> in = open_read_file(name);
    if (!in || !in->is_open()) {
        log_error("load_str_from_file", __LINE__,
                  [&] { return ssb("Cannot open file: <%s> (load_str_from_file).", name).c_str(); });
        return false;
    }
    const uint64_t size = in->get_file_size();
    if (size == 0) {
        log_error("load_str_from_file", __LINE__,
                  [&] { return ssb("Input data size = 0!   File: <%s>", name).c_str(); });
        return false;
    }
    text.resize(static_cast<size_t>(size));
    return in->read_buf(text.data(), text.size()) == size;
}

bool file_system::write_to_file(const std::string& name, const byte_block& block) {
    // Refused before the open, so an empty block never replaces an existing file.
    if (block.empty()) {
        log_error("write_to_file", __LINE__, [&] { return ssb("Data is empty. File: <%s>", name).c_str(); });
        return false;
    }
    const write_result r = write_whole_file(
        name, [&](i_file& out) { return out.write_buf(block.data, static_cast<size_t>(block.size)) == block.size; });
    if (r == write_result::open_failed)
        log_error("write_to_file", __LINE__, [&] { return ssb("Cannot open for writing to file  <%s>", name).c_str(); });
    return r == write_result::written;
}

bool file_system::write_str_to_file(const std::string& name, const std::string& text) {
    if (text.empty()) {
        log_error("write_str_to_file", __LINE__,
                  [&] { return ssb("Data (string) is empty. File: <%s>", name).c_str(); });
        return false;
    }
    // A failed write logs its line inside the callback, a failed open after it, so the two are
    // told apart in the log.
    const write_result r = write_whole_file(name, [&](i_file& out) {
        if (out.write_buf(text.data(), text.size()) == text.size()) return true;
        log_error("write_str_to_file", __LINE__, [&] {
            return ssb("Cannot write data (string) to file <%s> (size = %zd)", name, static_cast<int64_t>(text.size()))
                .c_str();
        });
        return false;
    });
    if (r == write_result::open_failed)
        log_error("write_str_to_file", __LINE__, [&] { return ssb("Cannot open for writing to file  <%s>", name).c_str(); });
    return r == write_result::written;
}

// Makes the last level only; a folder that already exists counts as success.
bool file_system::create_directory(const std::string& path) {
    if (refuse_nul_path("create_directory", path)) return false;
    std::error_code ec;
    stdfs::create_directory(path, ec);
    return !ec;
}

// Makes all missing levels. The last access check decides the result, so an existing folder
// without write permission gives false. A failure of create_directories throws, which open_file
// catches; other callers must be ready for it.
bool file_system::create_path(const std::string& path) {
    if (refuse_nul_path("create_path", path)) return false;
    if (access_to_file_or_dir(path, writable)) return true;
    stdfs::create_directories(path);
    return access_to_file_or_dir(path, writable);
}

bool file_system::rename_item(const std::string& from, const std::string& to) {
    if (refuse_nul_path("rename_item", from) || refuse_nul_path("rename_item", to)) return false;
    std::error_code ec;
    stdfs::rename(from, to, ec);
    return !ec;
}

// A missing item also gives true, because the result of remove is not looked at. A real failure,
// such as a folder that is not empty, throws.
bool file_system::remove_item(const std::string& path) {
    if (refuse_nul_path("remove_item", path)) return false;
    stdfs::remove(path);
    return true;
}

// Takes a folder with all its contents; a missing path is no error. Unlike remove_item, a failure
// comes back as false.
bool file_system::remove_all(const std::string& path) {
    if (refuse_nul_path("remove_all", path)) return false;
    std::error_code ec;
    stdfs::remove_all(path, ec);
    return !ec;
}

bool file_system::access_to_file_or_dir(const std::string& path, access_mode mode) const {
    if (refuse_nul_path("access_to_file_or_dir", path)) return false;
    // The mode goes to the system call as a number, so the values of access_mode must equal those
    // access expects.
    return ::access(path.c_str(), static_cast<int>(mode)) == 0;
}

// Gives bare names, one level deep, in no set order. The list is cleared even when the path does
// not exist. For a regular file its containing folder is listed.
bool file_system::get_items(std::vector<std::string>& items, const std::string& path, bool files,
                            bool folders) const {
    items.clear();
    if (!access_to_file_or_dir(path, exist)) return false;
    std::string folder = path;
    if (stdfs::is_regular_file(path)) str_util::get_directory_from_path(path, folder);
    for (const stdfs::directory_entry& entry : stdfs::directory_iterator(folder)) {
        stdfs::file_type type = entry.symlink_status().type();
        // Links are judged by what they lead to: a link to a folder is a folder, and one that
        // leads nowhere counts as a file.
        if (type == stdfs::file_type::none || type == stdfs::file_type::symlink) type = entry.status().type();
        const bool is_folder = type == stdfs::file_type::directory;
        if ((is_folder && folders) || (!is_folder && files))
            items.push_back(entry.path().filename().string());
    }
    return true;
}

// Sums the regular files at all depths. Links are neither counted nor entered, so a link back to a
// parent cannot loop. A missing path gives 0.
uint64_t file_system::get_folder_size(const std::string& path) const {
    if (!access_to_file_or_dir(path, exist)) return 0;
    uint64_t total = 0;
    for (const stdfs::directory_entry& entry : stdfs::recursive_directory_iterator(path)) {
        const stdfs::file_status link = entry.symlink_status();
        if (stdfs::is_regular_file(link)) total += entry.file_size();
    }
    return total;
}

bool file_system::verify_dir_path(std::string& out, const std::string& in) {
    // The root may be given as its own input; clearing the output first would then wipe the input,
    // so that case is normalized in place. An empty input leaves a separate output empty.
    if (&out != &in) {
        out.clear();
        if (in.empty()) return false;
        out = in;
    } else if (out.empty()) {
        return false;
    }
    // Backslashes are turned first, so that mixed runs merge too: "a\/b" becomes "a//b", then
    // "a/b", and ends as "a/b/".
    for (char& c : out)
        if (c == '\\') c = '/';
    out.erase(std::unique(out.begin(), out.end(), slash_pred), out.end());
    if (out.back() != '/') out.push_back('/');
    return true;
}

// The reference is to a member that the next call overwrites; copy it to keep it or to use it
// across threads.
const std::string& file_system::get_current_dir() {
    current_dir_ = stdfs::current_path().string();
    if (!current_dir_.empty() && current_dir_.back() != '/' && current_dir_.back() != '\\')
        current_dir_ += '/';
    return current_dir_;
}

uint64_t file_system::get_disk_free_space(const std::string& path, uint64_t& total) {
    // The volume is the path up to and including its first separator: "C:/data/x" gives "C:/" and
    // "/home/x" gives "/". When that place cannot be accessed the result is 0 and the total stays
    // as the caller set it.
    const size_t sep = path.find_first_of("/\\");
    const std::string volume = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    if (!access_to_file_or_dir(volume, exist)) return 0;
    const stdfs::space_info info = stdfs::space(volume);
    total = info.capacity;
    return info.free;
}

} // namespace zt::fs
