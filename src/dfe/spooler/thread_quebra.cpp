#include "dfe/spooler/thread_quebra.h"

#include "common/trava_rede.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/md5.h"
#include "common/relogio.h"
#include "common/trava_rede.h"
#include "data/bd.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// The calling thread's own connection to the server database (the main thread's for the main
// thread); nullptr leaves the steps idle.
Conexao* conexaoQuebra() { return BD().FB_ConexaoServerDaThread(); }

void logBDQuebra(const QString& texto) { frmMain().BDLog(texto, false); }

struct QuebraAberta {
    int32_t id = 0, serie = 0, numero = 0;
};

struct DocumentoQuebra {
    int32_t id = 0, status = 0, numero = 0;
    QString chave;
};

// A voided number (1010) resolves its break too: a number is voided once.
bool resolveQuebra(int status) {
    return status == 1000 || status == 1002 || status == 1004 || status == 1009 || status == 91009 || status == 1010;
}

// A number whose document may still reach the authority, or whose outcome nobody knows yet
// (a time-out the spooler's consultation has not settled), is not voided.
bool numeroEmJogoQuebra(int status) {
    return status == 1001 || status == 1003 || status == 11 || status == 10 || status == 0 || status == 901;
}

// The documents of the number (NFC-e and their cancellations), in queue order.
std::vector<DocumentoQuebra> documentosQuebra(Conexao* c, int32_t serie, int32_t numero) {
    std::vector<DocumentoQuebra> documentos;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(c, q, t);
    q->definaSQL({QStringLiteral("select * from DFE_MAIN"), QStringLiteral("where MODELO in (65, 659)"),
                  QStringLiteral("  and SERIE = :SERIE and NUMERONF = :NUMERONF"), QStringLiteral("order by INDEXFIELD")});
    q->parametro(QStringLiteral("SERIE"), serie);
    q->parametro(QStringLiteral("NUMERONF"), numero);
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        throw std::runtime_error("Erro ao executar comando select na tabela \"DFE_MAIN\"");
    }
    for (; !q->eof(); q->proximo())
        documentos.push_back({q->campo(QStringLiteral("INDEXFIELD")).inteiro(), q->campo(QStringLiteral("STATUS")).inteiro(),
                              q->campo(QStringLiteral("NUMERONF")).inteiro(),
                              q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed()});
    q->feche();
    t->confirme();
    return documentos;
}

// The number taken from the spooler's take-over before it is consulted or voided: its rows the
// authority did not consume (902, 911) go to 903, each only from that status, so that a spooler
// taking the same number over at the same moment and this never both succeed.
bool tomeNumeroQuebra(Conexao* c, int32_t serie, int32_t numero) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(c, q, t);
    q->definaSQL(QStringLiteral("update DFE_MAIN set STATUS = 903 where MODELO = 65 and SERIE = :SERIE and "
                                "NUMERONF = :NUMERONF and STATUS in (902, 911)"));
    q->parametro(QStringLiteral("SERIE"), serie);
    q->parametro(QStringLiteral("NUMERONF"), numero);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

// On the main thread; a call still queued when the thread object is gone is dropped with it.
void noThreadPrincipalQuebra(QObject* contexto, std::function<void()> f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) f();
    else QMetaObject::invokeMethod(contexto, std::move(f), Qt::QueuedConnection);
}

}  // namespace

Thr_DFe::Thr_DFe() = default;

Thr_DFe::~Thr_DFe() {
    Pare();
    wait();
}

void Thr_DFe::Pare() {
    QMutexLocker trava(&mutex_);
    parar_ = true;
    acorde_.wakeAll();
}

void Thr_DFe::run() {
    EstadoMain& e = frmMain();
    e.IdThreadDFe = reinterpret_cast<quintptr>(QThread::currentThreadId());
    try {
        BD().ConexaoServerThreadDFe = BD().FB_ObterNovaConexaoSERVER();
    } catch (const std::exception& erro) {
        logBDQuebra(QStringLiteral("(Thr_DFe.Execute) ") + QString::fromUtf8(erro.what()));
    }
    VerifiqueIndiceTabelaDFe();
    for (;;) {
        {
            QMutexLocker trava(&mutex_);
            if (parar_) break;
        }
        const QDateTime agora = relogio().agora();
        const QString formato = QStringLiteral("dd/MM/yyyy HH:mm:ss");
        if (MostreChecagem) {
            const QString ultima = agora.toString(formato), proxima = agora.addSecs(IntervaloSegundos).toString(formato);
            noThreadPrincipalQuebra(this, [this, ultima, proxima] { MostreChecagem(ultima, proxima); });
        }
        Flush();
        VerifiquePendencias();
        CrieListaPendencias();
        GarbageCollector();
        QMutexLocker trava(&mutex_);
        if (!parar_) acorde_.wait(&mutex_, QDeadlineTimer(qint64(IntervaloSegundos) * 1000));
    }
    BD().ConexaoServerThreadDFe.reset();
    e.IdThreadDFe = 0;
}

void Thr_DFe::VerifiqueIndiceTabelaDFe() {
    Conexao* c = conexaoQuebra();
    if (c == nullptr) return;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(c, q, t);
    if (BD().FB_IndiceExisteNome(*q, QStringLiteral("DFE_MAIN_I8"))) {
        q->feche();
        t->confirme();
        return;
    }
    q->feche();
    if (!BD().FB_ExecSQLProtegidoSilencioso({QStringLiteral("CREATE ASC INDEX DFE_MAIN_I8 ON DFE_MAIN (NUMERONF)")}, *q, *t))
        logBDQuebra(QStringLiteral("Comando SQL para criação de índice \"DFE_MAIN_I8\" na tabela \"DFE_MAIN\" NÃO foi "
                                   "executado!"));
}

void Thr_DFe::Flush() {
    Conexao* c = conexaoQuebra();
    if (c == nullptr) return;
    const QString arquivo = encontreArquivo(frmMain().PastaShare, QStringLiteral("DFE_QUEBRA_SEQ.PEMU"));
    if (!QFileInfo(arquivo).isFile()) return;
    // The transmitters append under this lock: a line written between the read and the removal
    // would be lost. Busy now, the next cycle takes the file.
    OpcoesTravaRede opcoes;
    opcoes.pasta = frmMain().PastaShare;
    TravaArquivoControle trava(QStringLiteral("DFE_QUEBRA_SEQ"), opcoes);
    if (!trava) return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    f.close();
    const QString digest = QString::fromLatin1(Md5::deBytes(bytes)).toUpper();
    if (digest == digestUltimoArquivo_) return;
    int linhas = 0;
    bool todas = true;
    for (const QString& linha : Codec::deWin1252(bytes).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        ++linhas;
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, linha, campos, 7);
        try {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryConexao(c, q, t);
            q->definaSQL({QStringLiteral("update or insert into DFE_QUEBRA_SEQ ("),
                          QStringLiteral("  INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, INDEXFIELD_POST)"),
                          QStringLiteral("values (:INDEXFIELD, :SERIE, :NUMERO, :DATA, :INDEXFIELD_ANT, :INDEXFIELD_POST)"),
                          QStringLiteral("matching (INDEXFIELD)")});
            const char* nomes[] = {"INDEXFIELD", nullptr, "SERIE", "NUMERO", "DATA", "INDEXFIELD_ANT", "INDEXFIELD_POST"};
            for (int i = 0; i < 7; ++i)
                if (nomes[i] != nullptr) q->parametro(QString::fromLatin1(nomes[i]), campos[i].trimmed().toInt());
            if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
                throw std::runtime_error("Erro ao executar update or insert na tabela DFE_QUEBRA_SEQ");
        } catch (const std::exception& erro) {
            todas = false;
            logBDQuebra(QStringLiteral("(Thr_DFe.Flush) ") + QString::fromUtf8(erro.what()));
        }
    }
    // A line not stored keeps the file for the next cycle; storing is by key, so the lines
    // already stored are only written again.
    if (linhas > 0 && todas) {
        QFile::remove(arquivo);
        digestUltimoArquivo_ = digest;
    }
}

void Thr_DFe::VerifiquePendencias() {
    Conexao* c = conexaoQuebra();
    if (c == nullptr) return;
    try {
        std::vector<QuebraAberta> quebras;
        {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryConexao(c, q, t);
            q->definaSQL({QStringLiteral("select first 10 INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, INDEXFIELD_POST"),
                          QStringLiteral("from DFE_QUEBRA_SEQ"), QStringLiteral("where DATA_RECUPERACAO is null"),
                          // A last try stamped ahead of the clock (set back since) has an unknown
                          // age: it is tried again rather than left for the length of the step.
                          QStringLiteral("  and (DATAHORA_ULT_TENTATIVA is null or DATAHORA_ULT_TENTATIVA < "
                                         ":DATAHORA_MENOS_15MIN or DATAHORA_ULT_TENTATIVA > :DATAHORA_AGORA)"),
                          QStringLiteral("order by INDEXFIELD")});
            const QDateTime agora = relogio().agora();
            q->parametro(QStringLiteral("DATAHORA_MENOS_15MIN"), agora.addSecs(-15 * 60));
            q->parametro(QStringLiteral("DATAHORA_AGORA"), agora);
            if (!BD().FB_OpenQuery(*q)) {
                t->desfaca();
                throw std::runtime_error("Erro ao executar comando select na tabela \"DFE_QUEBRA_SEQ\"");
            }
            for (; !q->eof(); q->proximo())
                quebras.push_back({q->campo(QStringLiteral("INDEXFIELD")).inteiro(), q->campo(QStringLiteral("SERIE")).inteiro(),
                                   q->campo(QStringLiteral("NUMERO")).inteiro()});
            q->feche();
            t->confirme();
        }
        for (const QuebraAberta& quebra : quebras) {
            // Resolved by a final document of the number, left alone while one is in play; else
            // taken from the take-over and read again (a spooler that took it over a moment
            // earlier holds it now), then one operation: the consultation of the last document
            // that carries the number in its key, or the voiding.
            const auto resolva = [&](const std::vector<DocumentoQuebra>& documentos) {
                for (const DocumentoQuebra& doc : documentos) {
                    if (!resolveQuebra(doc.status)) continue;
                    const QString tabela = QStringLiteral("DFE_QUEBRA_SEQ");
                    GraveCampo(quebra.id, tabela, QStringLiteral("DFE_MAIN"), doc.id);
                    GraveCampo(quebra.id, tabela, QStringLiteral("STATUS"), doc.status);
                    GraveCampo(quebra.id, tabela, QStringLiteral("DATA_RECUPERACAO"), relogio().agora().date());
                    GraveCampo(quebra.id, tabela, QStringLiteral("MSG_RESPOSTA"), DFe_StatusDescricao(doc.status));
                    if (doc.status == 91009) {
                        GraveCampo(doc.id, QStringLiteral("DFE_MAIN"), QStringLiteral("SPOOLER_DATAHORA_INICIO"), QVariant());
                        GraveCampo(doc.id, QStringLiteral("DFE_MAIN"), QStringLiteral("SPOOLER_DATAHORA_FIM"), QVariant());
                    }
                    return true;
                }
                return false;
            };
            const auto emJogo = [](const std::vector<DocumentoQuebra>& documentos) {
                return std::any_of(documentos.begin(), documentos.end(),
                                   [](const DocumentoQuebra& d) { return numeroEmJogoQuebra(d.status); });
            };
            std::vector<DocumentoQuebra> documentos = documentosQuebra(c, quebra.serie, quebra.numero);
            if (!resolva(documentos) && !emJogo(documentos) && tomeNumeroQuebra(c, quebra.serie, quebra.numero)) {
                documentos = documentosQuebra(c, quebra.serie, quebra.numero);
                if (!resolva(documentos) && !emJogo(documentos)) {
                    QString chave;
                    for (const DocumentoQuebra& doc : documentos)
                        if (doc.chave.size() >= 34 && doc.chave.mid(25, 9).toInt() == doc.numero) chave = doc.chave;
                    if (!chave.isEmpty()) ConsulteQuebra(quebra.id, chave);
                    else InutilizeQuebra(quebra.id, quebra.serie, quebra.numero);
                }
            }
            UpdateDataHoraUltimaTentativa(quebra.id);
        }
    } catch (const std::exception& erro) {
        logBDQuebra(QStringLiteral("(Thr_DFe.VerifiquePendencias) ") + QString::fromUtf8(erro.what()));
    }
}

void Thr_DFe::InutilizeQuebra(int32_t id, int32_t serie, int32_t numero) {
    const QString arquivo = Spooler_GraveConfiguracaoTransmissor(TipoDFe::NFCe, true);
    if (arquivo.isEmpty()) return;
    transmissorDFe().Dispare(DFe_ArgumentosTransmissor(
        arquivo, configSpooler().DFeTimeOutTransmissor * 1000,
        {QStringLiteral("/INU-QUEBRA"), QStringLiteral("/NFCE:%1").arg(id), QStringLiteral("/SERIE:%1").arg(serie),
         QStringLiteral("/NUMERONF:%1").arg(numero)}));
}

void Thr_DFe::ConsulteQuebra(int32_t id, const QString& chaveAcesso) {
    const QString arquivo = Spooler_GraveConfiguracaoTransmissor(TipoDFe::NFCe, true);
    if (arquivo.isEmpty()) return;
    transmissorDFe().Dispare(DFe_ArgumentosTransmissor(arquivo, configSpooler().DFeTimeOutTransmissor * 1000,
                                                       {QStringLiteral("/CON-QUEBRA"), QStringLiteral("/NFCE:%1").arg(id),
                                                        QStringLiteral("/CHAVE_ACESSO:") + chaveAcesso}));
}

bool Thr_DFe::UpdateDataHoraUltimaTentativa(int32_t id) {
    if (GraveCampo(id, QStringLiteral("DFE_QUEBRA_SEQ"), QStringLiteral("DATAHORA_ULT_TENTATIVA"), relogio().agora()))
        return true;
    logBDQuebra(QStringLiteral("(UpdateDataHoraUltimaTentativa) Erro ao executar comando update na tabela DFE_QUEBRA_SEQ"));
    return false;
}

bool Thr_DFe::GraveCampo(int32_t id, const QString& tabela, const QString& coluna, const QVariant& valor) {
    // Names go into the statement's text: only the columns this thread writes may.
    static const QStringList colunas{QStringLiteral("DFE_MAIN"),          QStringLiteral("STATUS"),
                                     QStringLiteral("DATA_RECUPERACAO"),  QStringLiteral("MSG_RESPOSTA"),
                                     QStringLiteral("DATAHORA_ULT_TENTATIVA"), QStringLiteral("SPOOLER_DATAHORA_INICIO"),
                                     QStringLiteral("SPOOLER_DATAHORA_FIM")};
    if ((tabela != QStringLiteral("DFE_MAIN") && tabela != QStringLiteral("DFE_QUEBRA_SEQ")) || !colunas.contains(coluna))
        return false;
    Conexao* c = conexaoQuebra();
    if (c == nullptr) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(c, q, t);
    q->definaSQL(QStringLiteral("update %1 set %2 = %3 where INDEXFIELD = :INDEXFIELD")
                     .arg(tabela, coluna, valor.isValid() ? QStringLiteral(":VALOR") : QStringLiteral("current_timestamp")));
    if (valor.isValid()) {
        switch (valor.typeId()) {
        case QMetaType::Int: q->parametro(QStringLiteral("VALOR"), valor.toInt()); break;
        case QMetaType::QDate: q->parametro(QStringLiteral("VALOR"), valor.toDate()); break;
        case QMetaType::QDateTime: q->parametro(QStringLiteral("VALOR"), valor.toDateTime()); break;
        default: q->parametro(QStringLiteral("VALOR"), valor.toString()); break;
        }
    }
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

void Thr_DFe::CrieListaPendencias() {
    if (!MostreLista) return;
    // The list reads on the main thread's connection, as the window it fills.
    noThreadPrincipalQuebra(this, [this] {
        QVector<QStringList> linhas;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL({QStringLiteral("select NUMERO, SERIE, STATUS, DATA_RECUPERACAO, DATAHORA_ULT_TENTATIVA, MSG_RESPOSTA"),
                      QStringLiteral("from DFE_QUEBRA_SEQ"),
                      QStringLiteral("where DATA_RECUPERACAO is null or DATA_RECUPERACAO = :HOJE"),
                      QStringLiteral("order by SERIE, NUMERO")});
        q->parametro(QStringLiteral("HOJE"), relogio().agora().date());
        if (!BD().FB_OpenQuery(*q)) {
            t->desfaca();
            logBDQuebra(QStringLiteral("(Thr_DFe.CrieListaPendencias) ") + q->erro().texto());
            return;
        }
        for (; !q->eof(); q->proximo()) {
            QStringList l;
            for (const char* nome : {"NUMERO", "SERIE", "STATUS", "DATA_RECUPERACAO", "DATAHORA_ULT_TENTATIVA", "MSG_RESPOSTA"})
                l << q->campo(QString::fromLatin1(nome)).texto();
            linhas << l;
        }
        q->feche();
        t->confirme();
        MostreLista(linhas);
    });
}

void Thr_DFe::GarbageCollector() {
    Conexao* c = conexaoQuebra();
    const int32_t hoje = ReturnDiaSerialHoje();
    if (c == nullptr || hoje == diaUltimaLimpeza_) return;
    const QString limite = DiaSerialToData(SubtraiaMesesDiaSerial(hoje, 3));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(c, q, t);
    q->definaSQL(QStringLiteral("delete from DFE_QUEBRA_SEQ where DATA_RECUPERACAO <= :LIMITE"));
    q->parametro(QStringLiteral("LIMITE"), QDate::fromString(limite, QStringLiteral("dd/MM/yyyy")));
    if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) diaUltimaLimpeza_ = hoje;
    else
        logBDQuebra(QStringLiteral("(Thr_DFe.GarbageCollector) Erro ao executar comando delete na tabela DFE_QUEBRA_SEQ "
                                   "com data limite ") +
                    limite);
}

bool Export_DFeResolucaoQuebraSequencia(QStringList& lista) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select first 300 INDEXFIELD, SERIE, NUMERO, STATUS, DATA_RECUPERACAO, MSG_RESPOSTA"),
                  QStringLiteral("from DFE_QUEBRA_SEQ"), QStringLiteral("where DATA_RECUPERACAO is not null"),
                  QStringLiteral("  and DATAHORA_EXPORTACAO is null"), QStringLiteral("order by INDEXFIELD")});
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        logBDQuebra(QStringLiteral("(Export_DFeResolucaoQuebraSequencia) ") + q->erro().texto());
        return !lista.isEmpty();
    }
    QStringList ids;
    for (; !q->eof(); q->proximo()) {
        const QString id = q->campo(QStringLiteral("INDEXFIELD")).texto();
        ids << id;
        lista << JunteCamposDelimitadosLista(
            DelimitadorCampos, {QStringLiteral("56"), id, q->campo(QStringLiteral("NUMERO")).texto(),
                                q->campo(QStringLiteral("SERIE")).texto(), q->campo(QStringLiteral("STATUS")).texto(),
                                q->campo(QStringLiteral("DATA_RECUPERACAO")).data().toString(QStringLiteral("dd/MM/yyyy")),
                                q->campo(QStringLiteral("MSG_RESPOSTA")).texto()});
    }
    q->feche();
    t->confirme();
    if (!ids.isEmpty()) {
        BD().FB_CriarQueryServer(q, t);
        // The IDs are the table's own integers, read just above.
        q->definaSQL({QStringLiteral("update DFE_QUEBRA_SEQ set DATAHORA_EXPORTACAO = :AGORA"),
                      QStringLiteral("where INDEXFIELD In(") + ids.join(QStringLiteral(", ")) + ')'});
        q->parametro(QStringLiteral("AGORA"), relogio().agora());
        if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
            logBDQuebra(QStringLiteral("Erro SQL ao atualizar informações do caixa referente à quebra de sequência! ") +
                        q->erro().texto());
    }
    return !lista.isEmpty();
}
