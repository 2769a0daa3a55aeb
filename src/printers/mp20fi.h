#pragma once
// The MP-20 FI library (model 1): it opens the serial port, sends each command as a frame and
// leaves the printer's answer in the program's working folder: "STATUS.RET" the status text of
// the command, "MP20FI.RET" the data of a reading command (an answer without data writes none,
// so the layer deletes it before each reading).
//
// FormataTX answers 0 when the command was taken, 1 on a communication error (no answer, a
// damaged answer, the frame refused twice), -2 when the printer found a parameter invalid and
// -3 when it does not know the command (firmware too old for it).
//
// The vendor library does not exist on this platform; MP20FISerial stands in for it on a serial
// device (a real port or the simulated printer's pseudo-terminal).
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QSerialPort;

class BibliotecaMP20FI {
public:
    virtual ~BibliotecaMP20FI() = default;
    virtual int IniPortaStr(const QString& porta) = 0;   // 1: open
    virtual int FormataTX(const QString& comando) = 0;
    virtual int FechaPorta() = 0;
};

class MP20FISerial final : public BibliotecaMP20FI {
public:
    MP20FISerial();
    ~MP20FISerial() override;
    int IniPortaStr(const QString& porta) override;
    int FormataTX(const QString& comando) override;
    int FechaPorta() override;

    // How long an answer is awaited (milliseconds); reductions and readings get ten times that.
    static void definaTempoLimite(int milissegundos);

private:
    std::unique_ptr<QSerialPort> porta_;
};

// The status text the library writes for the status bytes of an answer (empty when clean).
QString TextoStatusMP20(uint8_t st1, uint8_t st2);

// The library the layer calls (MP20FISerial unless another was installed).
BibliotecaMP20FI& mp20fi();
// Installs a library (nullptr puts the serial one back); the caller keeps ownership.
void instaleMP20FI(BibliotecaMP20FI* biblioteca);
