#pragma once
// Process-wide file and folder service. Paths go to the OS unchanged, except open_log_file, which
// prefixes the root folder. Holds no lock: whole-file and folder operations may run on any thread;
// set_root_dir and get_current_dir write members and belong to start-up.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_file.h"
#include "core/stdio_file.h"

namespace zt {

// A buffer from the C allocator and its element count. Whoever owns the block frees `data`.
template <typename T> struct data_block_t {
    T* data = nullptr;
    uint64_t size = 0;
    bool empty() const { return data == nullptr || size == 0; }
};
using byte_block = data_block_t<uint8_t>;

} // namespace zt

namespace zt::fs {

// POSIX access() mode bits: 0 exists, 2 writable, 4 readable.
enum access_mode : int32_t { exist = 0, writable = 2, readable = 4 };

class i_file_system {
public:
    virtual bool init() = 0;
    virtual bool set_root_dir(const std::string& dir) = 0;
    virtual const std::string& get_root_dir() const = 0;
    virtual std::shared_ptr<i_file> open_read_file(const std::string& name) = 0;
    virtual std::shared_ptr<i_file> open_write_file(const std::string& name) = 0;
    virtual std::shared_ptr<i_file> open_append_file(const std::string& name) = 0;
    // Null when the file cannot be opened, with errno telling why (ENOMEM: memory ran out, also
    // when the handle itself cannot be made).
    virtual std::shared_ptr<i_file> open_log_file(const std::string& name) = 0;
    virtual bool copy_file(const std::string& source, const std::string& destination) = 0;
    virtual bool load_from_file(const std::string& name, byte_block& block) = 0;
    virtual bool load_str_from_file(const std::string& name, std::string& text) = 0;
    virtual bool write_to_file(const std::string& name, const byte_block& block) = 0;
    virtual bool write_str_to_file(const std::string& name, const std::string& text) = 0;
    virtual bool create_directory(const std::string& path) = 0;
    virtual bool create_path(const std::string& path) = 0;
    virtual bool rename_item(const std::string& from, const std::string& to) = 0;
    virtual bool remove_item(const std::string& path) = 0;
    virtual bool remove_all(const std::string& path) = 0;
    virtual bool access_to_file_or_dir(const std::string& path, access_mode mode) const = 0;
    virtual bool get_items(std::vector<std::string>& items, const std::string& path, bool files,
                           bool folders) const = 0;
    virtual uint64_t get_folder_size(const std::string& path) const = 0;
    virtual bool verify_dir_path(std::string& out, const std::string& in) = 0;
    virtual const std::string& get_current_dir() = 0;
    virtual uint64_t get_disk_free_space(const std::string& path, uint64_t& total) = 0;
    virtual ~i_file_system() = default;
};

bool slash_pred(char a, char b);

// Writes a whole file through `write`, which fills the open file and returns false on a failed
// write. The data goes to a temporary file in the target's folder (its name cut to fit the folder's
// name limit; a target name beyond the limit is refused) that is renamed over `path` only once
// every write and the close succeeded, so a failed write leaves no partial file under `path` (nor a
// temporary one); a file it replaces keeps its rights as they stand just before the rename: owner,
// group, permission bits and every extended attribute (ACL, security.*, trusted.*, user.*), none
// added. A symbolic link is followed first: the link stays and the file it leads to gets the text
// (the temporary file beside that file). A file that keeps its inode gets the finished temporary's
// text copied in, once room for all of it is made (a full disk leaves the old text): a file with
// more than one hard link (every name keeps showing it; also one linked during the write), a file
// whose folder takes no temporary file (a read-only folder: the temporary goes to TMPDIR or /tmp), a
// file whose rights a new file could not keep (another user's file, an attribute the process may
// not set) and a file the temporary cannot be renamed over (a file mounted on its name, another
// user's file in a sticky folder); a copy that fails after that keeps the temporary and names it. A
// file the process may not write is refused. Anything but a
// regular file is written in place without truncation: a descriptor of this process reached by a
// path (/dev/stdout, /proc/self/fd/N, links to them) where the descriptor stands, a device, a FIFO
// that has a reader (one without is refused with "no reader on <path>"). Missing folders of `path`
// as named are created; none is created for a followed link. A failed write, close or rename logs
// an error line naming the file; a failed open logs nothing here (but the FIFO's line), so the
// caller names it in its own words. At a hurried end of the process see end_writes_under_way.
write_result write_whole_file(const std::string& path, const std::function<bool(i_file&)>& write);

// The whole text of an input that open_read_file opened under `path`: a regular file by its size, a
// pipe (a FIFO, a standard input fed by a pipe) up to its end, whatever signals interrupt the reads.
// Anything else (a folder, a device) is `not_a_file`; fewer bytes than the size, or a pipe read given
// up (a stop request, no more text within the bound; its stream logged why), is `short_read`. A
// text read whole that holds no text at all (holds_no_text: zero bytes, blanks only) is `no_text`,
// with the error line "<path> holds no text", unless `blank_is_text`: no model is an empty input (a
// failed producer gives one), while a text that states an empty formula ("p cnf 0 0") is a text. A
// pipe's text read within a run is kept for the run's later opens of it (note_pipe_read,
// core/input_cache.h).
enum class input_read : uint8_t { text, not_a_file, short_read, no_text };
input_read read_input_text(i_file& file, const std::string& path, std::string& text, bool blank_is_text = false);

// Whether `text` holds nothing but blanks (spaces, tabs, line ends, form feeds), NUL bytes and a
// byte-order mark in front.
bool holds_no_text(std::string_view text);

// The error line of an input that holds no text: "<path> holds no text".
void log_no_text(const std::string& path);

// The end of a hint for an input whose reader needs an extension that its name `path` lacks, fit
// for what the name leads to, with `ext` the extension advised ("lp"): for a pipe, a FIFO or a
// descriptor "give a pipe or a file without one through a FIFO or a link whose name has one (mkfifo
// q.lp, or ln -s /dev/stdin q.lp)."; for a regular file "rename the file or give it through a link
// whose name has one (ln -s <path> q.lp)."
std::string extension_advice(const std::string& path, const std::string& ext);

// The process-wide root's file system, or a private instance while no root lives.
i_file_system& service();

class file_system : public i_file_system {
public:
    bool init() override { return true; }
    bool set_root_dir(const std::string& dir) override;
    const std::string& get_root_dir() const override { return root_dir_; }
    std::shared_ptr<i_file> open_read_file(const std::string& name) override;
    std::shared_ptr<i_file> open_write_file(const std::string& name) override;
    std::shared_ptr<i_file> open_append_file(const std::string& name) override;
    std::shared_ptr<i_file> open_log_file(const std::string& name) override;
    bool copy_file(const std::string& source, const std::string& destination) override;
    bool load_from_file(const std::string& name, byte_block& block) override;
    bool load_str_from_file(const std::string& name, std::string& text) override;
    bool write_to_file(const std::string& name, const byte_block& block) override;
    bool write_str_to_file(const std::string& name, const std::string& text) override;
    bool create_directory(const std::string& path) override;
    bool create_path(const std::string& path) override;
    bool rename_item(const std::string& from, const std::string& to) override;
    bool remove_item(const std::string& path) override;
    bool remove_all(const std::string& path) override;
    bool access_to_file_or_dir(const std::string& path, access_mode mode) const override;
    bool get_items(std::vector<std::string>& items, const std::string& path, bool files,
                   bool folders) const override;
    uint64_t get_folder_size(const std::string& path) const override;
    bool verify_dir_path(std::string& out, const std::string& in) override;
    const std::string& get_current_dir() override;
    uint64_t get_disk_free_space(const std::string& path, uint64_t& total) override;

    bool is_valid_name(const std::string& name) const { return name != "." && name != ".."; }

private:
    std::shared_ptr<i_file> open_file(const std::string& name, file_mode mode, bool make_folder);

    std::string root_dir_;
    std::string current_dir_;
};

} // namespace zt::fs
