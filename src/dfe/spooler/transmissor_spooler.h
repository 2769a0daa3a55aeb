#pragma once
// The transmitter program ("PEMUNFCe.bin") as the spooler and the number-gap thread start it:
// a configuration file new for every start, the command line, and the start itself from the
// station folder, without a shell and without waiting. The program writes its outcome into the
// row; the spooler only sees the row.
#include <QString>
#include <QStringList>

#include <cstdint>

class TransmissorDFe {
public:
    virtual ~TransmissorDFe() = default;
    // Starts the program with these arguments; true when it started.
    virtual bool Dispare(const QStringList& argumentos) = 0;
};

// One run of the program per document at a time. A run holds its document's byte of the program
// folder's TRANSMISSOR.CTL for as long as it lives, and the system lets it go however the run
// ends. A silent authority can keep a run going past the interval after which the spooler takes
// it for dead: the spooler starts a document again only while no run holds it, and a run that
// finds its document held by another leaves it to that one.
class PosseDocumentoTransmissor {
public:
    explicit PosseDocumentoTransmissor(int32_t id);
    ~PosseDocumentoTransmissor();
    PosseDocumentoTransmissor(const PosseDocumentoTransmissor&) = delete;
    PosseDocumentoTransmissor& operator=(const PosseDocumentoTransmissor&) = delete;
    bool obtida() const { return obtida_; }
    // Why it was not had: held by another run, or the system's reason.
    const QString& motivo() const { return motivo_; }

private:
    int descritor_ = -1;
    bool obtida_ = false;
    QString motivo_;
};
// Whether a run holds the document now. A lock file that cannot be opened says no: the run then
// refuses by itself.
bool DocumentoEmTransmissao(int32_t id);

// The program in force: the real one until another is installed.
TransmissorDFe& transmissorDFe();
// nullptr puts the real one back; the caller keeps ownership.
void instaleTransmissorDFe(TransmissorDFe* transmissor);

// Where the program is: the station's program folder first, then beside the running program.
QString DFe_CaminhoTransmissor();
// Writes the configuration text of the kind into a new temporary file only this user may read
// (it carries the CSC and the secure-invoice password); its name, empty when it cannot be made.
QString Spooler_GraveConfiguracaoTransmissor(int tipo, bool layoutPosterior);
// "/CONFIG:" with the quoted file, "/TIMEOUT:" (left out when timeoutMs is 0), then the operation
// and the document switches, one argument each.
QStringList DFe_ArgumentosTransmissor(const QString& arquivoConfiguracao, int timeoutMs,
                                      const QStringList& operacao);
// The arguments as the logs show them.
QString DFe_TextoParametros(const QStringList& argumentos);
