#include "pdvserver/atendimento_comm.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/nfe/atendimento_nf_cupons.h"
#include "dfe/nfe/emissao_nf_cupons.h"

#include <QDir>
#include <QFile>

namespace {

// A file that refuses to grow past its limit, so a request far larger than any real one never
// fills the server's disk.
class ArquivoRequisicaoCOMM final : public QFile {
public:
    ArquivoRequisicaoCOMM(const QString& nome, qint64 limite) : QFile(nome), limite_(limite) {}

protected:
    qint64 writeData(const char* dados, qint64 tamanho) override {
        if (pos() + tamanho > limite_) return -1;
        return QFile::writeData(dados, tamanho);
    }

private:
    qint64 limite_;
};

bool bancoCOMMServidorPronto() {
    TBD& bd = BD();
    return frmMain().BDCommConectado && bd.IB_ConnectionCOMM.conectada();
}

}  // namespace

void AtendimentoCOMMServidor::registre(const QString& tipo, AtendenteCOMMServidor atendente) {
    atendentes_.insert(tipo.toUpper(), std::move(atendente));
}

AtendimentoCOMMServidor::AtendimentoCOMMServidor() {
    connect(&ciclo_, &QTimer::timeout, this, [this] { AtendaPendentes(); });
}

void AtendimentoCOMMServidor::inicie(int intervaloMs) { ciclo_.start(intervaloMs); }

void AtendimentoCOMMServidor::pare() { ciclo_.stop(); }

void AtendimentoCOMMServidor::log(const QString& linha) const {
    if (registreLog) registreLog(linha);
    frmMain().GravarLogNomeado(QStringLiteral("COMM"), linha);
}

int AtendimentoCOMMServidor::AtendaPendentes() {
    if (emPassagem_ || !bancoCOMMServidorPronto()) return 0;
    emPassagem_ = true;
    struct Pedido {
        int64_t id;
        QString dono, tipo;
    };
    QList<Pedido> pedidos;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryCOMM(q, t);
        q->definaSQL(QStringLiteral("SELECT ID, OWNER, REQID FROM COMM WHERE REQID STARTING WITH :PREFIXO AND "
                                    "(ATENDIDO IS NULL OR ATENDIDO <= 0) AND (PROCESSADO_DONE IS NULL OR "
                                    "PROCESSADO_DONE <= 0) ORDER BY ID"));
        q->parametro(QStringLiteral("PREFIXO"), QString::fromLatin1(PrefixoRequisicoes));
        if (q->abra()) {
            for (; !q->eof(); q->proximo())
                pedidos.append({q->campo(QStringLiteral("ID")).inteiro64(), q->campo(QStringLiteral("OWNER")).texto().trimmed(),
                                q->campo(QStringLiteral("REQID")).texto().trimmed()});
            q->feche();
            t->confirme();
        } else {
            t->desfaca();
        }
    }
    int atendidos = 0;
    for (const Pedido& p : pedidos)
        if (atenda(p.id, p.dono, p.tipo)) ++atendidos;
    emPassagem_ = false;
    return atendidos;
}

bool AtendimentoCOMMServidor::tome(int64_t id) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryCOMM(q, t);
    q->definaSQL(QStringLiteral("UPDATE COMM SET PROCESSADO_DONE=1, PROCESSO_MENSAGEM=:M WHERE ID=:ID AND "
                                "(ATENDIDO IS NULL OR ATENDIDO <= 0) AND (PROCESSADO_DONE IS NULL OR PROCESSADO_DONE <= 0)"));
    q->parametro(QStringLiteral("M"), QStringLiteral("Processando no servidor PDV..."));
    q->parametro(QStringLiteral("ID"), id);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() == 1;
}

bool AtendimentoCOMMServidor::atenda(int64_t id, const QString& dono, const QString& tipo) {
    if (!tome(id)) return false;  // another pass or server has it, or the till closed it
    log(QStringLiteral("%1 %2 de %3: em atendimento").arg(tipo).arg(id).arg(dono));
    RespostaCOMMServidor r;
    const auto atendente = atendentes_.constFind(tipo.toUpper());
    const QString pasta = frmMain().PastaTemp.isEmpty() ? QDir::tempPath() : frmMain().PastaTemp;
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("COMM-SERVIDOR-%1.REQ").arg(id));
    QFile::remove(arquivo);
    bool comArquivo = false, lido = true;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryCOMM(q, t);
        q->definaSQL(QStringLiteral("SELECT REQFILE FROM COMM WHERE ID=:ID"));
        q->parametro(QStringLiteral("ID"), id);
        if (!q->abra()) {
            lido = false;
            t->desfaca();
        } else {
            if (!q->eof() && !q->campo(QStringLiteral("REQFILE")).nulo()) {
                ArquivoRequisicaoCOMM f(arquivo, limiteArquivo);
                comArquivo = f.open(QIODevice::WriteOnly) && q->campo(QStringLiteral("REQFILE")).copieBlob(f);
                f.close();
                if (!comArquivo) {
                    lido = false;
                    QFile::remove(arquivo);
                }
            }
            q->feche();
            t->confirme();
        }
    }
    if (atendente == atendentes_.constEnd()) {
        r.resp = QStringLiteral("REQUISIÇÃO DESCONHECIDA PELO SERVIDOR PDV: ") + tipo.left(40);
    } else if (!lido) {
        r.resp = QStringLiteral("Arquivo da requisição ilegível ou acima do limite de %1 bytes.").arg(limiteArquivo);
    } else {
        r = (*atendente)(comArquivo ? arquivo : QString(), dono);
    }
    QFile::remove(arquivo);
    const bool ok = responda(id, r);
    if (!r.arquivo.isEmpty()) QFile::remove(r.arquivo);
    log(QStringLiteral("%1 %2: %3").arg(tipo).arg(id).arg(!ok ? QStringLiteral("resposta não gravada")
                                                              : r.sucesso ? QStringLiteral("atendida")
                                                                          : QStringLiteral("recusada")));
    return ok;
}

bool AtendimentoCOMMServidor::responda(int64_t id, const RespostaCOMMServidor& r) {
    QByteArray anexo;
    if (!r.arquivo.isEmpty()) {
        QFile f(r.arquivo);
        if (f.open(QIODevice::ReadOnly)) anexo = f.readAll();
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryCOMM(q, t);
    q->definaSQL(QStringList{QStringLiteral("UPDATE COMM SET RESP=:RESP, RESULTADO=:RESULTADO, RESPFILE=:ARQ,"),
                             QStringLiteral(" PROCESSADO_DONE=100, PROCESSO_MENSAGEM=:M, ATENDIDO=:AGORA"),
                             QStringLiteral(" WHERE ID=:ID AND (ATENDIDO IS NULL OR ATENDIDO <= 0)")});
    q->parametro(QStringLiteral("RESP"), r.resp);
    q->parametro(QStringLiteral("RESULTADO"), r.sucesso ? QStringLiteral("S") : QStringLiteral("N"));
    q->parametro(QStringLiteral("ARQ"), anexo.isEmpty() ? ValorSQL() : ValorSQL(anexo));
    q->parametro(QStringLiteral("M"), QStringLiteral("CONCLUIDO"));
    q->parametro(QStringLiteral("AGORA"), ReturnSegundosAgora());
    q->parametro(QStringLiteral("ID"), id);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() == 1;
}

void InstaleAtendimentoNFSubstituicao(AtendimentoCOMMServidor& servidor) {
    servidor.registre(QString::fromLatin1(RequisicaoEmissaoNFSubstituicao), [](const QString& arquivo, const QString&) {
        if (arquivo.isEmpty()) return RespostaCOMMServidor{false, QStringLiteral("Requisição sem arquivo de dados."), {}};
        const RespostaNFSubstituicao r = AtendaEmissaoNFSubstituicao(arquivo);
        return RespostaCOMMServidor{r.atendida, r.resp, r.arquivo};
    });
}
