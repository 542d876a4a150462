#pragma once

#include <QByteArray>
#include <QString>

// Files the program keeps for the workstation's account alone (kept news, its log), reached
// without following a link: what stands in their place that is not a plain file (or a folder) of
// the account is never read, followed or written through, and why is said in words.
namespace AccountFiles {

// An open file or folder, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor();
    Descriptor(Descriptor &&other) noexcept;
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The program's store (Settings::storeFolder), made private (0700) first when `make`. Missing and
// not made: no descriptor and no failure.
Descriptor openStore(bool make, QString &failure);
// The folder `name` in the folder `at` (whose path is `atPath`), made when missing and `make`: a
// folder of the account, left 0700. Missing and not made: no descriptor and no failure.
Descriptor openFolder(
    const Descriptor &at, const QString &atPath, const QByteArray &name, bool make, QString &failure);
// The plain file `name` in the folder `at`, opened with `flags` (O_RDONLY, O_WRONLY | O_APPEND,
// O_CREAT…): a file of the account, left 0600. Missing and not created: no descriptor and no
// failure.
Descriptor openFile(
    const Descriptor &at, const QString &atPath, const QByteArray &name, int flags, QString &failure);

// Words for the last system call's failure on `path`.
QString failed(const QString &path, int error);

} // namespace AccountFiles
