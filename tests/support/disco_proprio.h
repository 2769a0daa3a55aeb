#pragma once
// A small ext4 file system of the test's own, on a loop device over an image file in a folder of
// its own. It fails as a disk does (`falhe`: every later write, sync and read refused, and what was
// not synced lost, as after a power cut or a disk error that Debian's errors=remount-ro answers) and
// is mounted again as the next start finds it (`remonte`). Needs root (CI runs as root); without a
// mount `motivo()` says why, for the test's skip message.
#include <QString>
#include <QTemporaryDir>

class DiscoProprio {
public:
    explicit DiscoProprio(int megabytes = 32);
    ~DiscoProprio();
    DiscoProprio(const DiscoProprio&) = delete;
    DiscoProprio& operator=(const DiscoProprio&) = delete;

    bool montado() const { return montado_; }
    QString motivo() const { return motivo_; }
    // The mount point, with a trailing separator.
    QString pasta() const { return ponto_ + '/'; }
    // The disk fails under every file open on it; false when the system refused.
    bool falhe() { return FalheDiscoDaPasta(ponto_); }
    // Mounted again read-only, as errors=remount-ro leaves a disk: reads go on, writes are refused.
    bool somenteLeitura();
    // Unmounted and mounted again from the image: only what reached the disk is there.
    bool remonte();

    // The same failure for a process that knows only a folder on the disk.
    static bool FalheDiscoDaPasta(const QString& pasta);

private:
    bool monte();
    void desmonte();

    QTemporaryDir raiz_;
    QString imagem_, ponto_, motivo_;
    bool montado_ = false;
};
