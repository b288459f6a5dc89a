#pragma once
// Open-file handle over C stdio streams with 64-bit positions. One thread at a time; the handle
// owns its stream and closes it on destruction. Failures give false/0 plus a log line, never throw.
#include <cstdint>
#include <cstdio>
#include <string>

namespace zt::fs {

enum file_mode : int32_t { read_mode = 0, write_mode = 1, append_mode = 2 };

// True, with an error line from `function`, when a path holds a NUL byte: the C library would
// use only the part before it, so such a path is refused rather than truncated.
bool refuse_nul_path(const char* function, const std::string& path);

class i_file {
public:
    // False when the file cannot be opened, with errno telling why (ENOMEM: memory ran out).
    virtual bool open(const std::string& name, file_mode mode) = 0;
    virtual bool flush() = 0;
    virtual bool close() = 0;
    // Truncates the file and leaves it open for writing.
    virtual void clear() = 0;
    virtual bool set_position(uint64_t position) = 0;
    virtual bool set_position_to_end() = 0;
    virtual int64_t get_position() const = 0;
    virtual bool is_open() const = 0;
    virtual const std::string& get_file_name() const = 0;
    virtual uint64_t get_file_size() const = 0;
    virtual file_mode get_mode() const = 0;
    virtual size_t write_buf(const void* data, size_t size) = 0;
    virtual size_t read_buf(void* data, size_t size) const = 0;
    // Whether a read or write of the open file failed (a short read_buf is its end otherwise).
    virtual bool failed() const = 0;
    // When on, failure lines that would be errors or warnings go out as console-only lines.
    virtual void set_silent_logging(bool on) = 0;
    virtual ~i_file() = default;
};

class stdio_file : public i_file {
public:
    stdio_file() = default;
    stdio_file(const stdio_file&) = delete;
    stdio_file& operator=(const stdio_file&) = delete;
    ~stdio_file() override;

    // Opens by what the name leads to (see core/file_open.h): a descriptor of this process is shared,
    // a FIFO does not block, a device is not truncated. A pipe's stream (FIFO, pipe, socket; for
    // writing a terminal or any device whose writes may wait) is open_pipe_stream's: its reads and
    // writes wait with the stop request, whatever signals come.
    bool open(const std::string& name, file_mode mode) override;
    // Takes an open descriptor (closed with the handle) under `name`; false (fd left open) when no
    // stream can be made.
    bool attach(int fd, const std::string& name, file_mode mode);
    std::FILE* stream() const { return handle_; }
    bool flush() override;
    bool close() override;
    void clear() override;
    bool set_position(uint64_t position) override;
    bool set_position_to_end() override;
    int64_t get_position() const override;
    bool is_open() const override { return handle_ != nullptr; }
    const std::string& get_file_name() const override { return file_name_; }
    uint64_t get_file_size() const override;
    file_mode get_mode() const override { return mode_; }
    size_t write_buf(const void* data, size_t size) override;
    size_t read_buf(void* data, size_t size) const override;
    bool failed() const override;
    void set_silent_logging(bool on) override { silent_ = on; }
    // For a log file, before it is opened: lines written outside any run to a pipe or terminal that
    // a run's delivery uses go behind the delivery and never wait (core/file_delivery.h).
    void set_line_output(bool on) { line_output_ = on; }

private:
    bool inner_fopen(const std::string& name, file_mode mode);
    bool inner_fseek(int64_t offset, int origin) const;
    int64_t inner_ftell() const;
    void calc_file_size() const;
    int failure_level(int normal_level) const;

    std::FILE* handle_ = nullptr;
    file_mode mode_ = read_mode;
    bool silent_ = false;
    bool line_output_ = false;
    mutable uint64_t file_size_ = 0;
    std::string file_name_;
};

} // namespace zt::fs
