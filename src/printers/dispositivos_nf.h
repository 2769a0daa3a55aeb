#pragma once
// Where the receipt printers are found on this platform. There is no Windows spooler here: the
// printers the program may feed raw bytes are listed in IMPRESSORAS.INI in the program folder,
// one "name=device" line each (a device file, a serial port or the simulated receipt printer's
// pseudo-terminal), the first being the default. The same file may name the device of a port
// text ("COM3=/dev/ttyUSB0", "NET,192.168.0.10=/dev/usb/lp1"); an unnamed COMn is /dev/ttyS(n-1).
// The device "SIMULADOR" is the station's simulated receipt printer (its pseudo-terminal in
// DATA/IMPRESSORA_NF_SIMULADA/), which the till starts when the file names it.
//
// HprtPrinter.dll, the Elgin library, is not on this platform either: BibliotecaHprt stands in
// for it and writes ESC/POS bytes to the device of the port it opens.
#include <QByteArray>
#include <QList>
#include <QString>

struct ImpressoraInstalada {
    QString nome, dispositivo;
};

inline constexpr const char* DispositivoImpressoraNFSimulada = "SIMULADOR";
// The simulated receipt printer's folder (state, journal JORNAL.TXT) and its port's link.
QString PastaImpressoraNFSimulada();
QString PortaImpressoraNFSimulada();

QList<ImpressoraInstalada> ImpressorasInstaladas();
// The print component's current printer (the default until the program changes it).
QString ImpressoraCorrente();
void DefinaImpressoraCorrente(const QString& nome);
// The device of a printer name or a port text; empty when unknown.
QString DispositivoImpressoraNF(const QString& nomeOuPorta);
// How long a receipt printer may take to accept what is written to it (each write) before the
// print is taken as failed: a printer without paper, switched off or jammed stops taking bytes.
int& TempoLimiteImpressoraNFMs();

// A receipt printer's device open for one print. Every write waits at most the time limit for the
// device to take its bytes; the first write that fails or runs out of time tells the operator, and
// every later one fails at once, so a silent printer costs one time limit per print.
class SaidaImpressoraNF {
public:
    explicit SaidaImpressoraNF(const QString& dispositivo);
    ~SaidaImpressoraNF();
    SaidaImpressoraNF(const SaidaImpressoraNF&) = delete;
    SaidaImpressoraNF& operator=(const SaidaImpressoraNF&) = delete;

    bool aberta() const { return fd_ >= 0; }
    bool envie(const QByteArray& bytes);
    bool falhou() const { return falhou_; }
    // The bytes the device took since it was opened.
    qint64 recebidos() const { return recebidos_; }

private:
    QString dispositivo_;
    int fd_ = -1;
    bool falhou_ = false;
    qint64 recebidos_ = 0;
};

// One raw document to a printer: its device opened, the bytes written, the device closed.
bool EnvieDocumentoRaw(const QString& impressora, const QByteArray& bytes);
// The operator is told that the receipt printer did not take the receipt (and it is logged): that
// nothing was printed, or, when it took some bytes (recebidos) before it stopped, how many and that
// the print was cut.
void AviseImpressoraNFNaoRecebeu(const QString& impressora, qint64 recebidos = 0);

// The functions of HprtPrinter.dll that the Elgin unit looks up by name; a missing function
// makes its step fail. Answers as the library's: 0 success.
class BibliotecaHprt {
public:
    virtual ~BibliotecaHprt() = default;
    virtual bool temFuncao(const char* nome) const = 0;
    virtual int PrtPrinterCreatorW(void*& impressora, const QString& modelo) = 0;
    virtual int PrtPortOpenW(void* impressora, const QString& porta) = 0;
    virtual int PrtPortClose(void* impressora) = 0;
    virtual int PrtFeedLine(void* impressora, int linhas) = 0;
    virtual int PrtCutPaper(void* impressora, int modo, int distancia) = 0;
    virtual int PrtPrintTextW(void* impressora, const QString& texto, int alinhamento, int estilo, int tamanho) = 0;
};

// The library the Elgin unit uses: the one installed, else the stand-in; nullptr when it was
// made missing (the library did not load).
BibliotecaHprt* bibliotecaHprt();
void instaleBibliotecaHprt(BibliotecaHprt* biblioteca);
void definaBibliotecaHprtAusente(bool ausente);
