#pragma once
// Real file-system faults for tests: a small tmpfs that fills up, read-only mounts, a file-size limit
// that fails every write past it, and permission bits that hold for root too.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// The whole content of a file, empty when it cannot be read.
inline QByteArray FileBytes(const QString &ArgPath)
{
    QFile file(ArgPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A mount that lasts while the object lives. Mounting needs root; mounted() is false where it is
// refused, and refusal() says why, for the test to skip with.
class TestMount {
public:
    // A tmpfs with the given options ("size=16k") on the folder.
    static TestMount tmpfs(const QString &ArgDir, const QByteArray &ArgOptions)
    {
        TestMount m(ArgDir);
        m.check(::mount("tmpfs", m.target_.constData(), "tmpfs", 0, ArgOptions.constData()));
        return m;
    }
    // ArgSource shown read-only at ArgTarget (a folder on a folder or a file on a file).
    static TestMount readOnlyBind(const QString &ArgSource, const QString &ArgTarget)
    {
        TestMount m(ArgTarget);
        const QByteArray source = QFile::encodeName(ArgSource);
        if (m.check(::mount(source.constData(), m.target_.constData(), nullptr, MS_BIND, nullptr)))
            m.makeReadOnly(MS_BIND);
        return m;
    }
    TestMount(TestMount &&other) noexcept : target_(other.target_), mounted_(other.mounted_), error_(other.error_)
    {
        other.mounted_ = false;
    }
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;
    TestMount &operator=(TestMount &&) = delete;
    ~TestMount()
    {
        if (mounted_)
            ::umount2(target_.constData(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }
    QByteArray refusal() const { return QByteArray("mounting is refused here: ") + std::strerror(error_); }
    // Turns the mount read-only in place, as media taken out of writing.
    bool makeReadOnly(unsigned long ArgExtra = 0)
    {
        return check(::mount(nullptr, target_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | ArgExtra, nullptr));
    }

private:
    explicit TestMount(const QString &ArgTarget) : target_(QFile::encodeName(ArgTarget)) {}
    bool check(int ArgRc)
    {
        if (ArgRc == 0) {
            mounted_ = true;
            return true;
        }
        error_ = errno;
        if (mounted_)
            ::umount2(target_.constData(), MNT_DETACH);
        mounted_ = false;
        return false;
    }

    QByteArray target_;
    bool mounted_ = false;
    int error_ = 0;
};

// Writes the file until the file system refuses more, then gives back ArgLeaveFree bytes of it.
inline void FillFileSystem(const QString &ArgFile, qint64 ArgLeaveFree = 0)
{
    QFile file(ArgFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size()) {
    }
    file.resize(std::max<qint64>(0, file.size() - ArgLeaveFree));
}

// While it lives, a write that would grow any file of this process past ArgBytes fails (EFBIG) instead
// of raising the signal: a write failure on any file system, for any user.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t ArgBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{ArgBytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Root passes every read and write permission check; while this lives the calling thread is held to
// the files' mode bits like any user (its override capabilities are set aside, then restored).
class PermissionBitsApply {
public:
    PermissionBitsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    // False where root keeps its overrides (the capabilities could not be changed).
    bool holds() const { return changed_ || ::geteuid() != 0; }
    PermissionBitsApply(const PermissionBitsApply &) = delete;
    PermissionBitsApply &operator=(const PermissionBitsApply &) = delete;
    ~PermissionBitsApply()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

// The two ways a write fails in the tests of a file kept on failure: the disk is full, or the write is
// refused past a size.
enum WriteFault { FullDisk, WriteRefused };

// The rows of a test run once with each write fault, in an int column "fault".
inline void AddWriteFaultRows()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("full disk") << int(FullDisk);
    QTest::newRow("write refused") << int(WriteRefused);
}

// For a full disk, a 16 KiB tmpfs on the folder (see mounted() before use); nothing for the other fault.
inline std::optional<TestMount> SmallDiskFor(int ArgFault, const QString &ArgDir)
{
    if (ArgFault != FullDisk)
        return std::nullopt;
    return TestMount::tmpfs(ArgDir, "size=16k");
}
