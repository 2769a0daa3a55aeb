#pragma once
// The document queue that the server's spooler timers drive. The electronic documents install
// the real one; until then the stand-in processes nothing, so the server supervises an idle queue.
#include <QString>
#include <QStringList>

// The kinds of queue pass.
enum class TipoFilaDFe : int {
    OnLine = 0,                      // pending documents
    Contingencia = 1,                // status 1001
    TimeOut = 2,                     // status 901
    RejeitadaContingencia = 3,       // status 1003
    CancelamentoContingencia = 4,    // status 91001
    NotaSegura = 5,                  // secure-invoice upload
};

class ProcessadorFilaDFe {
public:
    virtual ~ProcessadorFilaDFe() = default;
    // One pass over the queue of that kind.
    virtual void DFe_Spooler_OrganizaFila(TipoFilaDFe tipo) = 0;
    // Settles the SAT sales left without an answer (the records of the time-out list); true when
    // the last session was recovered.
    virtual bool SAT_RecupereUltimaSessao(const QStringList& sessoes) = 0;
    // The text of a document status, shown as the status cell's hint.
    virtual QString DescricaoStatus(int status) = 0;
};

// The processor in force: the stand-in until another is installed.
ProcessadorFilaDFe& processadorFilaDFe();
// nullptr puts the stand-in back; the caller keeps ownership.
void instaleProcessadorFilaDFe(ProcessadorFilaDFe* processador);
// Another than the stand-in is installed.
bool processadorFilaDFeInstalado();
