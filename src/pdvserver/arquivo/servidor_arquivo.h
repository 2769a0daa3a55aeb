#pragma once
// The file-based PDV server: the machine started with "/SERVER" holds the lock SERVER_PDV, watches
// the request folder and serves each request file a till drops there (coupon storage, cash entries,
// coupon queries, presence check, shutdown), answering in the answer folder. Runs on the main
// thread; TfrmBDE_Main shows it.
//
// Nothing a till was told is lost: a request file is removed only after its answer is on the
// disk; the answer of every request with an id is kept (one per base) so that the same request
// sent again is answered without doing it twice; pending requests survive a restart of the server,
// and the journal of a cash entry under way is settled before anything else is served.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QFileSystemWatcher;
class QTimer;

// One row of "Últimos atendimentos realizados".
struct LinhaAtendimento {
    QString data, hora, requisicao, pdv, serieECF, estacao, tempo, resultado;
    bool identificada = false;
    bool sucesso = false;
    QColor corResultado() const { return sucesso ? QColor(Qt::darkGreen) : QColor(128, 0, 0); }
};

class ServidorArquivoPDV : public QObject {
    Q_OBJECT
public:
    static constexpr int MaximoLinhasLog = 100;
    static constexpr int IntervaloReinicioMonitorMs = 180000;
    // The watch does not see what other machines write into a share on every file system.
    static constexpr int IntervaloVarreduraMs = 1000;

    explicit ServidorArquivoPDV(QObject* pai = nullptr);
    ~ServidorArquivoPDV() override;

    // Makes this machine the server: false when another holds the lock.
    bool InicieServidor();
    // Releases the lock; the tills see no server any more.
    void PareServidor();
    // Starts the folder watch, the 180-second reset and the fallback sweep; false (with the
    // message shown) when the watch could not start: the timers still scan.
    bool InicieMonitoramento();

    // One scan of the request folder; a scan asked while one runs is run after it.
    void AtendaRequisicoes();

    bool Ocupado() const { return ocupado_; }
    int RequisicoesAtendidas() const { return atendidas_; }
    const QList<LinhaAtendimento>& Atendimentos() const { return log_; }
    QString UltimaRequisicao() const { return ultima_; }
    QString DataInicio() const { return dataInicio_; }
    QString HoraInicio() const { return horaInicio_; }
    bool DesligamentoSolicitado() const { return desligar_; }

    static QString ArquivoNFO();

signals:
    void processando(bool ativo);
    void atendimentoRegistrado();
    // A known till asked the server to end: the program ends.
    void desligamentoPedido();

private:
    struct Requisicao;
    void varra();
    void atenda(const QString& nome, const char* prefixo);
    bool respondaGuardada(const Requisicao& r);
    void respondaEConclua(const Requisicao& r, const QStringList& resposta, const QStringList& companheiros);
    void descarte(const QString& nome, const QString& motivo);
    void RegistreAtendimento(const Requisicao& r, bool sucesso, qint64 ms);
    void recupereInterrompidos();
    void carreguePDVsConhecidos();
    void registrePDVConhecido(const Requisicao& r);
    bool pdvConhecido(const Requisicao& r) const;
    // The half-written requests found at the start, deleted once unchanged long enough.
    void descarteTemporariosAbandonados();
    struct TemporarioVisto {
        qint64 tamanho = 0;
        QDateTime modificado;
        qint64 visto = 0;  // monotonic ms when first seen in this state
    };
    QHash<QString, TemporarioVisto> temporarios_;

    bool ativo_ = false, ocupado_ = false, pendente_ = false, desligar_ = false;
    int atendidas_ = 0;
    QString ultima_, dataInicio_, horaInicio_;
    QList<LinhaAtendimento> log_;
    QSet<QString> conhecidos_;
    QFileSystemWatcher* monitor_ = nullptr;
    QTimer *reinicio_ = nullptr, *varredura_ = nullptr;
};

// The id of the request being served (empty between requests), for the handlers' journals.
QString LeiaIdRequisicaoEmAtendimento();

// --- Seam for the crash tests: called at each step of a request with its name ---------------
void instalePassoServidorArquivo(std::function<void(const char* passo)> passo);
void PassoServidorArquivo(const char* passo);
