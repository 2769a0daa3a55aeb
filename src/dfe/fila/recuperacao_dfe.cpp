#include "dfe/fila/recuperacao_dfe.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_sql.h"
#include "customers/gravacao_cupom_estacao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"

#include <QDir>

#include <stdexcept>

namespace {

std::function<void()> g_passoRecuperacao;

const QString SessaoTerceiraPerna = QStringLiteral("DFE");
const QString ChaveTerceiraPerna = QStringLiteral("3a Perna NFe/NFCe");

bool estacaoComTerceiraPerna() {
    const int tipo = frmMain().TipoDFe;
    return tipo == TipoDFe::NFe || tipo == TipoDFe::NFCe;
}

const char* const ColunasCupomMainTimeOut =
    "INDEXFIELD, CLIENT_POST, SERVER_FLUSH, IDCOPIA, CANCELADO, MOTIVO_NAO_CANC, SYNC, DATA, HORA, COD_CAIXA, "
    "NUMERO_COO, NUMERO_CCF, NUMERO_GNF, GT_INICIAL, GT_FINAL, DATA_MOVIMENTO, NUMERO_REDUCAO, NUMERO_SERIE_ECF, "
    "CLIENTE_NOME, CLIENTE_COD, CLIENTE_CODPEMU, CPFCNPJ, PLACA, IE, ODOMETRO, VENDEDOR_COD, VENDEDOR_CODPEMU, "
    "OPERADOR_CODPEMU, DESCACRES, TOTAL, ASSOCIADO_COD, FROTA_COD_TRANSACAO, DADOS_ADICIONAIS, CHECKSUM, "
    "NUMERO_SERIED, CONSUMIDOR_ID, CUPOM_ORIGEM, SENHA_PAINEL, DATAHORA_ULTIMA_ALTERACAO, OUTROS_DADOS_ADICIONAIS";
const char* const ColunasCupomItensTimeOut =
    "CANCELADO, CANCELADO_ANDAMENTO, NUMERO_SERIE_ECF, NUMERO_ITEM, VENDEDOR_CODPEMU, TIPOITEM, BICO_COD, "
    "BICO_CODPEMU, PRODUTO_COD, PRODUTO_CODPEMU, PRODUTO_UNMEDIDA, PRODUTO_CODBARRAS, PRODUTO_DESC, "
    "PRODUTO_FIGURACAO, ALIQUOTA_ICMS, ICMSST, ISENTO, NAO_INCIDENCIA, PRECO_TABELA, PRECO_VENDA, PRECO_CUSTO, "
    "QUANTIDADE, DESCACRES_ITEM, TOTAL, AUTOMACAO_QDE, AUTOMACAO_HORA, AUTOMACAO_DATA, AUTOMACAO_ENC, CHAVE_ABAST, "
    "INDEXFIELD_PEMUAUT, CHECKSUM, FCP_ALIQUOTA, FCP_VALOR";
const char* const ColunasCupomPgtoTimeOut =
    "SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR, DADOS_ADICIONAIS, SITEF_NSU, SITEF_MOD_C100, "
    "SITEF_AUTORIZACAO, SITEF_BIN, VERUZID_CODPEMUVEND";

struct MarcadoDFe {
    int32_t cupom = 0, serie = 0, numero = 0, status = 0;
    QString dono;
};

// 1 read, 0 missing, -1 the query failed.
int leiaMarcadoDFe(int32_t id, MarcadoDFe& d) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select INDEXFIELD_CUPOM_MAIN, SERIE, NUMERONF, STATUS, TIMEOUT_OWNER from DFE_MAIN "
                                "where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    if (!BD().FB_OpenQuery(*q)) return -1;
    int r = 0;
    if (!q->eof()) {
        r = 1;
        d.cupom = q->campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
        d.serie = q->campo(QStringLiteral("SERIE")).inteiro();
        d.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        d.status = q->campo(QStringLiteral("STATUS")).inteiro();
        d.dono = q->campo(QStringLiteral("TIMEOUT_OWNER")).texto().trimmed();
    }
    q->feche();
    t->confirme();
    return r;
}

// A document at 903 is not made a time-out: its number is spent (consumed at the authority by
// another document, or taken over by a later one of the queue), so its consultation by key could
// only answer "unknown" and hand the spent number out again as free (902), or find the later
// document of the same key and call this one authorised too.
int novoStatusNaoConfirmado(int status) {
    switch (status) {
    case StatusDFe::Pendente: return StatusDFe::SemRespostaServidor;
    case StatusDFe::EmProcessamento:
    case StatusDFe::Emitindo:
    case StatusDFe::Emitido:
    case StatusDFe::EmitidoContingencia:
    case StatusDFe::ContingenciaTransmitido: return StatusDFe::TimeOut;
    default: return status;
    }
}

// Runs a changing statement in its own transaction: the rows changed, -1 on a database error.
int executeContandoRecuperacao(Consulta& q, Transacao& t) {
    if (!t.ativa() && !t.inicie()) return -1;
    if (!q.execute()) {
        frmMain().UltimoErroSQL = q.erro().texto();
        t.desfaca();
        return -1;
    }
    const int n = q.linhasAfetadas();
    q.feche();
    return t.confirme() ? n : -1;
}

QStringList cabecalhoRelatorioDFe(int32_t id) {
    const EstadoMain& m = frmMain();
    const QDateTime agora = relogio().agora();
    return {QString(),
            (QStringLiteral("v") + m.VersaoSistema).left(9) + '|' + m.NomeMaquina + '|' +
                agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" AS ") +
                agora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("|NAO CONFIRMACAO DE TRANSACAO PELO CLIENT"),
            QStringLiteral("DFE_MAIN.INDEXFIELD           = ") + QString::number(id)};
}

}  // namespace

void instalePassoRecuperacaoDFe(std::function<void()> passo) { g_passoRecuperacao = std::move(passo); }

bool DFe_GraveTerceiraPerna(int32_t id) {
    if (!estacaoComTerceiraPerna()) return true;
    return REGS_GravarValor(SessaoTerceiraPerna, ChaveTerceiraPerna, frmMain().NomeMaquina,
                            id < 1 ? QString() : QString::number(id));
}

int32_t DFe_LeiaTerceiraPerna() {
    if (!estacaoComTerceiraPerna()) return 0;
    QString valor;
    REGS_LerValor(SessaoTerceiraPerna, ChaveTerceiraPerna, frmMain().NomeMaquina, valor);
    return valor.trimmed().toInt();
}

bool DFe_LimpeTerceiraPerna() { return DFe_GraveTerceiraPerna(0); }

void DFe_GraveLogTimeOut(const QStringList& linhas) {
    const QString pasta = DFe_PastaLog();
    if (!QDir().mkpath(pasta)) return;
    anexeLinhas(caminho(pasta, QStringLiteral("DFE_TIMEOUT ") + relogio().agora().toString(QStringLiteral("yyyy-MM")) +
                                   QStringLiteral(".txt")),
                linhas);
}

bool NFeNFCe_EmProcessamento_NaoConfirmacao(bool marcarCupom) {
    if (!estacaoComTerceiraPerna()) return true;
    const int32_t id = DFe_LeiaTerceiraPerna();
    if (id <= 0) return true;

    QStringList r = cabecalhoRelatorioDFe(id);
    const auto termine = [&](bool resultado) {
        DFe_GraveLogTimeOut(r);
        return resultado;
    };
    MarcadoDFe d;
    const int lido = leiaMarcadoDFe(id, d);
    if (lido < 0) {
        r << QStringLiteral("? (SQL) ERRO NO BANCO DE DADOS AO RETORNAR DADOS DO DFE INFORMADO (OPENQUERY=FALSE)");
        return termine(false);
    }
    if (lido == 0) {
        // The station died between its mark and the row: nothing was queued.
        r << QStringLiteral("! DOCUMENTO NÃO ENCONTRADO NA TABELA DFE_MAIN. NADA FOI ENFILEIRADO.");
        DFe_LimpeTerceiraPerna();
        return termine(true);
    }
    r << QStringLiteral("DFE_MAIN.INDEXFIELD_CUPOM_MAIN= ") + QString::number(d.cupom)
      << QStringLiteral("DFE_MAIN.SERIE                = ") + QString::number(d.serie)
      << QStringLiteral("DFE_MAIN.NUMERONF             = ") + QString::number(d.numero)
      << QStringLiteral("DFE_MAIN.STATUS (atual)       = ") + QString::number(d.status);
    if (!d.dono.isEmpty()) r << QStringLiteral("DFE_MAIN.TIMEOUT_OWNER(atual) = ") + d.dono;
    r << QString();

    // The spooler works on the row meanwhile: the change below only lands on the row as it was
    // read, and a row that moved is read and judged again.
    for (int tentativa = 0;; ++tentativa) {
        if (!d.dono.isEmpty()) {
            r << QStringLiteral("! TIME OUT FOI SETADO ANTERIORMENTE (VEJA TIMEOUT_OWNER)");
            return termine(true);
        }
        RegCupom cupom;
        bool cupomLido = false;
        if (d.cupom > 0) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral("select * from CUPOM_MAIN where INDEXFIELD = :INDEXFIELD"));
            q->parametro(QStringLiteral("INDEXFIELD"), d.cupom);
            if (!BD().FB_OpenQuery(*q)) {
                r << QStringLiteral("? (SQL) ERRO NO BANCO DE DADOS AO RETORNAR DADOS DO CUPOM INFORMADO (OPENQUERY=FALSE)");
                return termine(false);
            }
            cupomLido = LerCupomMain(*q, cupom, false);
            q->feche();
            t->confirme();
        }
        const int novo = novoStatusNaoConfirmado(d.status);
        if (novo == d.status) {
            if (d.status == StatusDFe::Cancelado) {
                r << QStringLiteral("! O DOCUMENTO FOI CANCELADO NO SERVER E SEU CUPOM DEVERÁ SER ATUALIZADO PARA "
                                    "CANCELADO \"T\"");
                if (cupomLido && cupom.leia<"CANCELADO">())
                    r << QStringLiteral("! CUPOM_MAIN E DFE ESTÃO COM STATUS CORRETO. NÃO SERÁ NECESSÁRIO REALIZAR "
                                        "INTERVENÇÃO.");
                else if (d.cupom < 1)
                    r << QStringLiteral("! NÃO É POSSIVEL LOCALIZAR O CUPOM ID 0");
                else if (cupomLido)
                    Cancele_Cupom_Anterior(EtapasGravacaoCupomDaEstacao(), cupom, true);
                DFe_LimpeTerceiraPerna();
            } else {
                r << QStringLiteral("! STATUS ATUAL DO DOCUMENTO NAO NECESSITA CRIACAO DE EVENTO DE TIMEOUT");
            }
            return termine(true);
        }

        if (marcarCupom) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral("update CUPOM_MAIN set CANCELADO='?' where INDEXFIELD = :INDEXFIELD"));
            q->parametro(QStringLiteral("INDEXFIELD"), d.cupom);
            const int n = executeContandoRecuperacao(*q, *t);
            if (n < 0)
                r << QStringLiteral("? ERRO do BANCO DE DADOS ao setar valor do campo \"CANCELADO\" para \"?\" na tabela "
                                    "CUPOM_MAIN. Registro NÃO será recuperado pelo PDV.");
            else if (n == 0)
                r << QStringLiteral("? ERRO ao setar valor do campo \"CANCELADO\" para \"?\" na tabela CUPOM_MAIN. "
                                    "Registro NÃO será recuperado pelo PDV.");
        }
        DFe_MoveCupomParaTimeOut(d.cupom, novo);

        ConsultaPtr qd;
        TransacaoPtr td;
        BD().FB_CriarQueryServer(qd, td);
        QString data, hora;
        BD().FB_LerDataHoraServidor(*qd, data, hora);
        qd->feche();
        const QString dono = frmMain().NomeMaquina + QChar(0xFE) + data + ' ' + hora.left(8);
        if (g_passoRecuperacao) g_passoRecuperacao();
        qd->definaSQL(QStringLiteral("update DFE_MAIN set STATUS = :STATUS, TIMEOUT_OWNER = :TIMEOUT_OWNER "
                                     "where INDEXFIELD = :INDEXFIELD and STATUS = :LIDO and TIMEOUT_OWNER is null"));
        qd->parametro(QStringLiteral("STATUS"), novo);
        qd->parametro(QStringLiteral("TIMEOUT_OWNER"), dono);
        qd->parametro(QStringLiteral("INDEXFIELD"), id);
        qd->parametro(QStringLiteral("LIDO"), d.status);
        const int n = executeContandoRecuperacao(*qd, *td);
        if (n < 0 && (!(qd->erro().conflito() || td->erro().conflito()) || tentativa >= 4)) {
            r << QStringLiteral("? ERRO no banco de dados ao executar sentença para alteração do STATUS do DFE.");
            return termine(false);
        }
        if (n < 0) {
            // The spooler is changing the row right now: once its transaction ends, read it again.
            r << QStringLiteral("? O DFE ESTÁ SENDO ALTERADO PELO SPOOLER. O REGISTRO SERÁ RELIDO.");
            AguardeEntreTentativas(200 * (tentativa + 1));
        }
        if (n == 1) {
            DFe_GraveLogDebug(id, QStringLiteral("(NFeNFCe_EmProcessamento_NaoConfirmacao) STATUS foi alterado para ") +
                                      QString::number(novo));
            r << QStringLiteral("DFE_MAIN.STATUS (novo)        = ") + QString::number(novo)
              << QStringLiteral("DFE_MAIN.TIMEOUT_OWNER(novo)  = ") + dono
              << QStringLiteral("* Status do DFE alterado com SUCESSO!");
            DFe_LimpeTerceiraPerna();
            return termine(true);
        }
        MarcadoDFe atual;
        if (tentativa >= 4 || leiaMarcadoDFe(id, atual) != 1) {
            r << QStringLiteral("? ERRO SQL ao executar sentença para alteração do STATUS do DFE.");
            DFe_LimpeTerceiraPerna();
            return termine(true);
        }
        r << QStringLiteral("DFE_MAIN.STATUS (relido)      = ") + QString::number(atual.status);
        if (!atual.dono.isEmpty()) r << QStringLiteral("DFE_MAIN.TIMEOUT_OWNER(relido)= ") + atual.dono;
        d = atual;
    }
}

bool DFe_CopieCupomParaTimeOut(int32_t cupom) {
    const QString k = QString::number(cupom);
    const QString main = QString::fromLatin1(ColunasCupomMainTimeOut);
    const QString itens = QString::fromLatin1(ColunasCupomItensTimeOut);
    const QString pgto = QString::fromLatin1(ColunasCupomPgtoTimeOut);
    const QStringList script{
        QStringLiteral("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN_TIMEOUT = null where INDEXFIELD_CUPOM_MAIN_TIMEOUT = ") + k + ';',
        QStringLiteral("delete from CUPOM_ITENS_TIMEOUT where INDEXFIELD_CUPOM_MAIN_TIMEOUT = ") + k + ';',
        QStringLiteral("delete from CUPOM_PGTO_TIMEOUT where INDEXFIELD_CUPOM_MAIN_TIMEOUT = ") + k + ';',
        QStringLiteral("delete from CUPOM_MAIN_TIMEOUT where INDEXFIELD = ") + k + ';',
        QStringLiteral("insert into CUPOM_MAIN_TIMEOUT (") + main + QStringLiteral(") select ") + main +
            QStringLiteral(" from CUPOM_MAIN where INDEXFIELD = ") + k + ';',
        QStringLiteral("insert into CUPOM_ITENS_TIMEOUT (INDEXFIELD_CUPOM_MAIN_TIMEOUT, ") + itens +
            QStringLiteral(") select INDEXFIELD_CUPOM_MAIN, ") + itens +
            QStringLiteral(" from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = ") + k + ';',
        QStringLiteral("insert into CUPOM_PGTO_TIMEOUT (INDEXFIELD_CUPOM_MAIN_TIMEOUT, ") + pgto +
            QStringLiteral(") select INDEXFIELD_CUPOM_MAIN, ") + pgto +
            QStringLiteral(" from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = ") + k + ';',
    };
    ScriptPtr s;
    Transacao t(&BD().IB_ConnectionSERVER);
    BD().FB_CriarScriptServer(s, t);
    const bool ok = BD().FB_EXECSCRIPTPROTECTED(script, *s, t);
    if (!ok)
        frmMain().GravarLogNomeado(QStringLiteral("DFE_3aPERNA"),
                                   QStringLiteral("? (SQL) [1] ERRO NO BANCO DE DADOS AO EXECUTAR SCRIPT (FB_ExecScriptProtected=FALSE)"));
    return ok;
}

bool DFe_MoveCupomParaTimeOut(int32_t cupom, int status) {
    if (status != StatusDFe::SATRejeitado && status != StatusDFe::TimeOut) return true;
    if (cupom <= 0 || !DFe_CopieCupomParaTimeOut(cupom)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = null, INDEXFIELD_CUPOM_MAIN_TIMEOUT = :K, "
                                "SYNC_XML_INTEGRACAO = 'F', SYNC_INTEGRACAO = 'F' where INDEXFIELD_CUPOM_MAIN = :K"));
    q->parametro(QStringLiteral("K"), cupom);
    const bool ok = BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
    if (!ok)
        frmMain().GravarLogNomeado(QStringLiteral("DFE_3aPERNA"),
                                   QStringLiteral("? (SQL) ERRO AO MOVER OS DOCUMENTOS DO CUPOM ") + QString::number(cupom) +
                                       QStringLiteral(" PARA A CÓPIA DE TIME-OUT"));
    return ok;
}

bool DFe_MarqueCupomCancelado(int32_t cupom, int32_t numero) {
    const QString erroBD = QStringLiteral("Erro ao tentar executar instrução na base de dados.");
    try {
        if (cupom < 1) throw std::runtime_error(erroBD.toStdString());
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("update CUPOM_MAIN set CANCELADO = 'T', SERVER_FLUSH = 0, CLIENT_POST = :CLIENT_POST, "
                                    "NUMERO_COO = :NUMERO_COO where INDEXFIELD = :INDEXFIELD"));
        q->parametro(QStringLiteral("CLIENT_POST"), ReturnSegundosAgora());
        q->parametro(QStringLiteral("NUMERO_COO"), numero);
        q->parametro(QStringLiteral("INDEXFIELD"), cupom);
        if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) throw std::runtime_error(erroBD.toStdString());
    } catch (const std::exception& e) {
        throw std::runtime_error((QStringLiteral("Falha ao atualiza cupom na base de dados: ") +
                                  QString::fromStdString(e.what())).toStdString());
    }
    return true;
}

bool DFe_ListeCancelamentoSAT(const DadosDFe& cancelado, QStringList& lista) {
    lista.clear();
    const int32_t cupom = cancelado.INDEXFIELD_CUPOM_MAIN > 0 ? cancelado.INDEXFIELD_CUPOM_MAIN
                                                               : cancelado.INDEXFIELD_CUPOM_MAIN_TIMEOUT;
    if (cupom <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select C.INDEXFIELD, C.INDEXFIELD_CUPOM, C.COD_CAIXA, C.DATAHORA_CANCELAMENTO, "
                                 "C.MOTIVO_CANCELAMENTO, D.NUMERONF, D.SERIE"),
                  QStringLiteral("from CUPOM_CANCELADO C inner join DFE_MAIN D on (D.INDEXFIELD_CUPOM_MAIN = C.INDEXFIELD_CUPOM "
                                 "or D.INDEXFIELD_CUPOM_MAIN_TIMEOUT = C.INDEXFIELD_CUPOM)"),
                  QStringLiteral("where C.INDEXFIELD_CUPOM = :CUPOM and coalesce(D.INDEXFIELD_DFE_CANCELAMENTO, 0) = 0"),
                  QStringLiteral("order by D.INDEXFIELD desc, C.INDEXFIELD")});
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return false;
    }
    const QChar fe(0x00FE);
    for (; !q->eof(); q->proximo()) {
        QString data, hora;
        SegundosToDataHoraTextos(q->campo(QStringLiteral("DATAHORA_CANCELAMENTO")).valor(), data, hora);
        const QStringList campos{q->campo(QStringLiteral("INDEXFIELD_CUPOM")).texto(),
                                 QString::number(cancelado.NUMERONF),
                                 QString::number(cancelado.SERIE),
                                 QString::number(DataToDiaSerial(data)),
                                 QString::number(HoraToMinutos(hora.left(5))),
                                 cancelado.CHAVE_ACESSO.trimmed(),
                                 q->campo(QStringLiteral("COD_CAIXA")).texto(),
                                 q->campo(QStringLiteral("MOTIVO_CANCELAMENTO")).texto().trimmed(),
                                 q->campo(QStringLiteral("NUMERONF")).texto(),
                                 q->campo(QStringLiteral("SERIE")).texto()};
        QString registro;
        for (const QString& c : campos) registro += fe + c + fe;
        lista << registro;
    }
    q->feche();
    t->confirme();
    return !lista.isEmpty();
}

bool DFe_GraveSATCancelado(const QStringList& lista) {
    if (lista.isEmpty()) return false;
    QStringList c;
    SepareCamposMinimo(DelimitadorCampos, lista.first(), c, 10);
    const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("GEN_SAT_CANCELADO"));
    if (id <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("update or insert into SAT_CANCELADO (INDEXFIELD, CUPOM_MAIN_ID, NUMERO_NF, SERIE_NF, DATA, "
                                 "HORA, CHAVE_ACESSO, CAIXAS_TOTAL_ID, MOTIVO_CANCELAMENTO, NUMERO_NF_CANCELAMENTO, "
                                 "SERIE_NF_CANCELAMENTO)"),
                  QStringLiteral("values (:INDEXFIELD, :CUPOM, :NUMERO, :SERIE, :DATA, :HORA, :CHAVE, :CAIXA, :MOTIVO, "
                                 ":NUMERO_CANC, :SERIE_CANC)"),
                  QStringLiteral("matching (CUPOM_MAIN_ID, DATA, HORA)")});
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    q->parametro(QStringLiteral("CUPOM"), c[0].toInt());
    q->parametro(QStringLiteral("NUMERO"), c[1].toInt());
    q->parametro(QStringLiteral("SERIE"), c[2].toInt());
    q->parametro(QStringLiteral("DATA"), c[3].toInt());
    q->parametro(QStringLiteral("HORA"), c[4].toInt());
    q->parametro(QStringLiteral("CHAVE"), c[5]);
    q->parametro(QStringLiteral("CAIXA"), c[6].toInt());
    q->parametro(QStringLiteral("MOTIVO"), c[7]);
    q->parametro(QStringLiteral("NUMERO_CANC"), c[8].toInt());
    q->parametro(QStringLiteral("SERIE_CANC"), c[9].toInt());
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}
