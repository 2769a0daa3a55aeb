#pragma once
// The PDV server's hand-over of its electronic-document data for upload to the maker's data
// service: each finished document of DFE_MAIN written with its coupon rows into a KEY=VALUE file
// and recorded in SYNC_DFE_001, the SAT's state into one file per server machine recorded in
// SYNC_DFE_002, and the list of documents not yet sent to the secure-invoice service. The upload
// itself is the launcher's (PEMUJarexec.bin), started while an upload table holds pending rows.
//
// Unlike the launcher's old command line, the server database's user and password never go on
// it (any user of the machine could read them in the process list): they go in a file only this
// user may read, named on the command line.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

// The check parameters of the export files.
inline constexpr int SyncDFeP1 = 4, SyncDFeP2 = 11;
inline constexpr const char* ProgramaLauncherSync = "PEMUJarexec.bin";

// What the SAT panel of the server's window shows, for the SAT status file.
struct DadosSATSync {
    QString EmissaoCertificado, ValidadeCertificado, NumeroSerie, Modelo;
    int Bateria = 0;
    QString MemTotal, MemOcupada;   // "1 GB", "512 KB"...
    QString Relogio, VersaoSB, VersaoLayout, DataHoraUltimoStatus, UltComunicacaoSEFAZ, EstadoOperacao;
    QString CodigoRetorno, Mensagem;
    QString TempoMedioEmissao;      // the average-emission label's text
    QString QdeCFePendente;
    bool PendenteVisivel = false;
    QString PendenteNumero, PendenteTipo, PendenteData;
    QString DataHoraUltCFe, UltimoCFe, PriCFe, UltCFe, TipoLAN, StatusLAN, IP, Mac, Mask, Gateway, DNS1, DNS2;
};

// One row of the secure-invoice list.
struct LinhaNotaSegura {
    QString Numero, Serie, Status, Modelo, DataHora, Mensagem;
};

class SincronismoDFe {
public:
    // Job 001: exports the finished documents not yet exported (at most about 5 s of work) and
    // starts the launcher while rows are pending; the documents exported now.
    int ProcesseSyncDFe001();
    // Job 002: the SAT status file rewritten and recorded (re-armed once uploaded).
    void ProcesseSyncDFe002(const DadosSATSync& sat);
    // Writes the export file of that DFE_MAIN row under that name; true when written.
    bool ExporteDFeParaSync(int32_t id, const QString& arquivo);
    // The documents not yet sent to the secure-invoice service (at most 49 shown).
    void ListeNotasSegurasPendentes();

    static QString NomeArquivoSync001(int32_t id);
    QString NomeArquivoSync002() const;
    // The launcher's arguments for job 1 or 2 (the program is the first); writes the file with
    // the database credentials.
    QStringList ArgumentosLauncher(int job) const;
    // The text of the SAT status file's lines.
    QStringList LinhasSAT(const DadosSATSync& sat) const;

    // The station's identification goes in the first document file of the run only.
    bool EnviarIdentificacao = true;
    QString CodigoClientePemu, RegiaoClientePemu, UpTime;
    // The panel.
    QString DataHora001, Qde001, VersaoJAR, DataHora002, Qde002;
    QVector<LinhaNotaSegura> NotasSeguras;
    int QdeNotasSeguras = 0;
    static constexpr int MaximoNotasSeguras = 49;

    // Starts the launcher (program, arguments); ExecuteComando without it.
    std::function<bool(const QString&, const QStringList&)> IniciarLauncher;

private:
    // When this run first saw a pending document's end stamp, on the monotonic counter.
    struct FimVisto {
        QDateTime fim;
        qint64 visto = 0;
    };
    QHash<int32_t, FimVisto> fimVisto_;

    QStringList linhasIdentificacao(bool sempre) const;
    int pendentes(const QString& tabela);
    void inicieLauncher(int job);
};
