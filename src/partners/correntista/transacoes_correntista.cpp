#include "partners/correntista/transacoes_correntista.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_registros.h"
#include "data/bd.h"
#include "partners/correntista/biblioteca_varnel.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/nozzles/bicos.h"

#include <chrono>

ConfigCorrentista& configCorrentista() {
    static ConfigCorrentista c;
    return c;
}

void CarregueConfigCorrentista(const QStringList& configIni) {
    ConfigCorrentista& c = configCorrentista();
    const QString ativo = LeiaINI(QStringLiteral("Varnel - Configuracoes"), QStringLiteral("Ativo"), configIni).trimmed();
    c.ModuloVarnelAtivo = ativo.startsWith(u'S', Qt::CaseInsensitive);
    c.CNPJEmpresa = frmMain().CNPJ;
    c.IdPemuGas = TextoToInteiro(LeiaLinhaArquivo(caminho(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), 1).trimmed());
}

namespace {

int32_t terminal() {
    const int32_t n = configCorrentista().NumeroPDV;
    return n > 0 ? n : frmMain().NumeroPDV;
}

bool servidor() { return BD().FB_ConexaoSERVERAtiva(false); }

QStringList argumentosERP(std::initializer_list<QString> args) { return QStringList(args); }

// An ERP function through the library; empty when the library is missing.
RespostaERPVarnel chame(const QString& funcao, const QStringList& args) {
    const std::shared_ptr<BibliotecaVarnel> b = CarregueSitefVarnelDLL();
    if (!b) return {};
    QString texto;
    try {
        texto = b->ChameERP(funcao, args);
    } catch (...) {
        texto.clear();
    }
    return LeiaRespostaERPVarnel(texto);
}

}  // namespace

QString MonteNSUCorrentista(const QString& cnpj, int32_t instalacao, int32_t numeroTerminal, const QDateTime& agora,
                            int64_t ticks, QString* erro) {
    const auto cabe = [](int64_t n) { return n >= 0 && n <= 9999; };
    if (!cabe(instalacao) || !cabe(numeroTerminal)) {
        if (erro)
            *erro = QStringLiteral("NSU não gerado: instalação (%1) ou terminal (%2) com mais de 4 dígitos.")
                        .arg(instalacao)
                        .arg(numeroTerminal);
        return {};
    }
    const QString digitosCNPJ = ReturnSoDigitos(cnpj);
    if (digitosCNPJ.size() > 14) {
        if (erro) *erro = QStringLiteral("NSU não gerado: CNPJ com mais de 14 dígitos.");
        return {};
    }
    QString tick = QString::number(ticks < 0 ? -ticks : ticks);
    QString invertido = tick;
    std::reverse(invertido.begin(), invertido.end());
    return QStringList{digitosCNPJ.rightJustified(14, u'0'), IntToStrZeros(4, instalacao), IntToStrZeros(4, numeroTerminal),
                       agora.toString(QStringLiteral("ddMMyyyy")), agora.toString(QStringLiteral("HHmmss")),
                       (tick + invertido).left(9)}
        .join(u'.');
}

bool ListeTransacoesPendentes(QList<TransacaoCorrentista>& transacoes) {
    transacoes.clear();
    if (!servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("select * from NSU_TRANS_CORRENTISTA where PDV = :PDV"),
                             QStringLiteral("order by NSU asc")});
    q->parametro("PDV", terminal());
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        TransacaoCorrentista r;
        r.nsu = q->campo(QStringLiteral("NSU")).texto().trimmed();
        r.tipo = q->campo(QStringLiteral("TIPO_TRANSACAO")).inteiro();
        r.valor = q->campo(QStringLiteral("VALOR")).valor();
        r.autorizacao = q->campo(QStringLiteral("AUTORIZACAO")).texto().trimmed();
        r.modelo = q->campo(QStringLiteral("MODELO")).inteiro();
        r.serie = q->campo(QStringLiteral("SERIE")).texto().trimmed();
        r.numero = q->campo(QStringLiteral("NUMERO")).inteiro();
        r.chave = q->campo(QStringLiteral("CHAVE")).texto().trimmed();
        transacoes << r;
    }
    q->feche();
    for (TransacaoCorrentista& r : transacoes) {
        ConsultaPtr qi;
        TransacaoPtr ti;
        BD().FB_CriarQueryServer(qi, ti);
        qi->definaSQL(QStringList{QStringLiteral("select"), QStringLiteral("    * "), QStringLiteral("from"),
                                  QStringLiteral("  NSU_TRANS_CORRENTISTA_ITENS"), QStringLiteral("where"),
                                  QStringLiteral("  NSU = :NSU")});
        qi->parametro("NSU", r.nsu);
        if (!BD().FB_OpenQuery(*qi)) return false;
        const auto inteiro = [&qi](const char* c) { return QString::number(qi->campo(QString::fromLatin1(c)).inteiro()); };
        const auto dec2 = [&qi](const char* c) { return ValorToTexto(qi->campo(QString::fromLatin1(c)).valor()); };
        for (; !qi->eof(); qi->proximo()) {
            r.itens << u'|' + qi->campo(QStringLiteral("NSU")).texto().trimmed() + QStringLiteral("||") + inteiro("BICO_LMC") +
                           QStringLiteral("||") + inteiro("CODIGO_ABAST") + QStringLiteral("||") + inteiro("TIPO_CPS") +
                           QStringLiteral("||") + inteiro("PRODUTO_CODPEMU") + QStringLiteral("||") + inteiro("SEQ") +
                           QStringLiteral("||") + dec2("QUANTIDADE") + QStringLiteral("||") + dec2("VALOR_UNITARIO") +
                           QStringLiteral("||") + dec2("VALOR_TOTAL") + QStringLiteral("||") + inteiro("COD_OPERADOR") +
                           QStringLiteral("||") +
                           QString::number(qi->campo(QStringLiteral("CPF_OPERADOR")).valor().parteInteira()) + u'|';
        }
    }
    return true;
}

int InicieTransacaoCorrentista(bool finalizarAntes, QString& nsu, int tipo, Valor valor) {
    nsu.clear();
    if (!servidor()) return 9;
    if (finalizarAntes) {
        QList<TransacaoCorrentista> pendentes;
        if (!ListeTransacoesPendentes(pendentes)) return 9;
        if (!pendentes.isEmpty()) {
            if (!FinalizeTransacoesVarnelPendentes(true)) return 1;
            if (!ListeTransacoesPendentes(pendentes) || !pendentes.isEmpty()) return 1;
        }
    }
    const ConfigCorrentista& c = configCorrentista();
    QString erro;
    const QString novo = MonteNSUCorrentista(c.CNPJEmpresa, c.IdPemuGas, terminal(), QDateTime::currentDateTime(),
                                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count(),
                                             &erro);
    if (novo.isEmpty()) {
        frmMain().GravarLogNomeado(QStringLiteral("VarnelSitef"), erro);
        return 9;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("insert into NSU_TRANS_CORRENTISTA (PDV, NSU, VALOR, AUTORIZACAO, TIPO_TRANSACAO)"),
                             QStringLiteral("values (:PDV, :NSU, :VALOR, :AUTORIZACAO, :TIPO_TRANSACAO)")});
    q->parametro("PDV", terminal());
    q->parametro("NSU", novo);
    q->parametro("VALOR", valor);
    q->parametro("AUTORIZACAO", QString());
    q->parametro("TIPO_TRANSACAO", tipo);
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t) || q->linhasAfetadas() < 1) return 9;
    nsu = novo;
    return 0;
}

bool AtualizeAutorizacaoTransacao(const QString& nsu, const QString& autorizacao) {
    if (!servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("update NSU_TRANS_CORRENTISTA set AUTORIZACAO = :AUTORIZACAO "),
                             QStringLiteral("where NSU = :NSU ")});
    q->parametro("AUTORIZACAO", autorizacao.left(20));
    q->parametro("NSU", nsu);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() >= 1;
}

bool ExcluaTransacaoCorrentista(const QString& nsu) {
    if (!servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("delete from NSU_TRANS_CORRENTISTA where NSU = :NSU "));
    q->parametro("NSU", nsu);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1;
}

bool VinculeDocumentoTransacao(int32_t modelo, const QString& serie, const QString& chave, int32_t numero) {
    if (!servidor()) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update NSU_TRANS_CORRENTISTA set MODELO=:MODELO, SERIE=:SERIE, NUMERO=:NUMERO, "
                                "CHAVE=:CHAVE where PDV = :PDV"));
    q->parametro("MODELO", modelo);
    q->parametro("SERIE", serie.left(20));
    q->parametro("NUMERO", numero);
    q->parametro("CHAVE", chave.left(44));
    q->parametro("PDV", terminal());
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() >= 1;
}

QString LinhaItemTransacaoCorrentista(const QString& nsu, const ItemTransacaoCorrentista& i, int32_t bicoLMC,
                                      int32_t operadorItem, Valor cpfOperador) {
    const auto n = [](int64_t v) { return QString::number(v); };
    return u'|' + QStringList{nsu,
                              n(bicoLMC),
                              n(i.abastecimento),
                              n(i.tipo),
                              n(i.produtoCodigoPemu),
                              n(i.sequencia),
                              ValorToTexto(i.quantidade),
                              ValorToTexto(i.precoUnitario),
                              ValorToTexto(i.total),
                              n(operadorItem),
                              n(cpfOperador.parteInteira())}
                          .join(QStringLiteral("||")) +
           u'|';
}

QString AutorizacaoDadosPagamento(const QString& dadosPagamento) {
    if (ReturnCampo(0, u'|', dadosPagamento).trimmed() != u"TICKETVARNEL") return ReturnCampo(1, u'|', dadosPagamento).trimmed();
    // Each ticket overwrites the row's authorisation as it is registered: the last one stays.
    QString ultimo;
    for (int i = 1;; ++i) {
        const QString t = ReturnCampo(i, u'|', dadosPagamento).trimmed();
        if (t.isEmpty()) break;
        ultimo = t;
    }
    return ReturnSoDigitos(ultimo);
}

bool GraveItensTransacao(const QString& dadosPagamento, const QList<ItemTransacaoCorrentista>& itens) {
    const QString autorizacao = AutorizacaoDadosPagamento(dadosPagamento);
    if (autorizacao.isEmpty() || !servidor()) return false;
    QString nsu;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringList{QStringLiteral("select"), QStringLiteral("  NSU"), QStringLiteral("from"),
                                 QStringLiteral("  NSU_TRANS_CORRENTISTA"), QStringLiteral("where"),
                                 QStringLiteral("  AUTORIZACAO = :AUTORIZACAO")});
        q->parametro("AUTORIZACAO", autorizacao);
        if (BD().FB_OpenQuery(*q) && !q->eof()) nsu = q->campo(QStringLiteral("NSU")).texto().trimmed();
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!BD().FB_StartTransaction(*t)) return false;
    for (const ItemTransacaoCorrentista& i : itens) {
        q->definaSQL(QStringList{
            QStringLiteral("insert into NSU_TRANS_CORRENTISTA_ITENS (NSU, BICO_LMC, CODIGO_ABAST, TIPO_CPS, PRODUTO_CODPEMU, "
                           "SEQ, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, COD_OPERADOR, CPF_OPERADOR)"),
            QStringLiteral("values (:NSU, :BICO_LMC, :CODIGO_ABAST, :TIPO_CPS, :PRODUTO_CODPEMU, :SEQ, :QUANTIDADE, "
                           ":VALOR_UNITARIO, :VALOR_TOTAL, :COD_OPERADOR, :CPF_OPERADOR)")});
        q->parametro("NSU", nsu);
        q->parametro("BICO_LMC", i.bicoCodigoPemu > 0 ? ReturnCodigoVendaBico_ByCodigoPemu(i.bicoCodigoPemu) : 0);
        q->parametro("CODIGO_ABAST", i.abastecimento);
        q->parametro("TIPO_CPS", i.tipo);
        q->parametro("PRODUTO_CODPEMU", i.produtoCodigoPemu);
        q->parametro("SEQ", i.sequencia);
        q->parametro("QUANTIDADE", i.quantidade);
        q->parametro("VALOR_UNITARIO", i.precoUnitario);
        q->parametro("VALOR_TOTAL", i.total);
        q->parametro("COD_OPERADOR", ReturnCodigoFuncionario_ByCodigoPemu(i.vendedorCodigoPemu));
        q->parametro("CPF_OPERADOR", ReturnCPFFuncionario_ByCodigoPemu(i.vendedorCodigoPemu).parteInteira());
        if (!BD().FB_ExecSQL_SQL(*q)) {
            BD().FB_RollbackSilencioso(*t);
            return false;
        }
    }
    return BD().FB_CommitSilencioso(*t);
}

bool CanceleTransacaoCorrentista(const QString& nsu, int tipo) {
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o servidor para cancelamento da transação\r") + nsu +
                                       QStringLiteral("\r(AGUARDE: NÃO interrompa este processo)"));
    RespostaERPVarnel r;
    if (tipo == TipoCorrentistaCartao || tipo == TipoCorrentistaRequisicao)
        r = chame(QStringLiteral("SP_TOTVS_NaoConfirmacaoNSU"), argumentosERP({nsu}));
    else if (tipo == TipoCorrentistaTicket)
        r = chame(QStringLiteral("SP_TOTVS_NaoConfirmacaoNSU_Ticket"), argumentosERP({nsu}));
    frmMain().ProcessandoFechar();
    const QString codigo = r.codigo();
    if (!r.respondeu || (codigo != u"0" && codigo != u"2" && codigo != u"3")) return false;
    return ExcluaTransacaoCorrentista(nsu);
}

bool ConfirmeTransacaoCorrentista(const QString& nsu, const QString& autorizacao, const QStringList& itens, Valor valor,
                                  const QString& chave, int32_t numero, const QString& serie, int32_t modelo, int tipo) {
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o servidor para efetivação da transação\r") + nsu +
                                       QStringLiteral("\r(AGUARDE: NÃO interrompa este processo)"));
    const QStringList args{nsu,
                           autorizacao,
                           QString::number(modelo),
                           QString::number(TextoToInteiro(serie)),
                           QString::number(numero),
                           chave,
                           ValorToTextoLivre(valor),
                           itens.isEmpty() ? QString() : itens.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")};
    RespostaERPVarnel r;
    if (tipo == TipoCorrentistaCartao || tipo == TipoCorrentistaRequisicao) r = chame(QStringLiteral("SP_TOTVS_ConfirmacaoNSU"), args);
    else if (tipo == TipoCorrentistaTicket) r = chame(QStringLiteral("SP_TOTVS_ConfirmacaoNSU_Ticket"), args);
    frmMain().ProcessandoFechar();
    const QString codigo = r.codigo();
    if (!r.respondeu || (codigo != u"0" && codigo != u"1")) return false;
    return ExcluaTransacaoCorrentista(nsu);
}

namespace {

// The text a stored payment line holds for this transaction, as the payment screen wrote it: the
// card's "|CARTAOVARNEL||auth||", or the last ticket shown with its "-".
QString procuraPagamento(const TransacaoCorrentista& t) {
    if (t.tipo == TipoCorrentistaTicket)
        return t.autorizacao.size() < 2 ? QString()
                                        : u'|' + t.autorizacao.chopped(1) + u'-' + t.autorizacao.right(1) + u'|';
    return QStringLiteral("|CARTAOVARNEL||") + t.autorizacao + QStringLiteral("||");
}

// The till stopped after storing the coupon and before tying its transaction: the stored live
// coupon of this terminal whose payment line carries the row's authorisation takes the row (tied
// and its items recorded) so that the settlement confirms what the coupon was paid with. False
// when no stored coupon carries it.
bool vinculeCupomGravado(TransacaoCorrentista& t) {
    if (t.autorizacao.isEmpty() || (t.tipo != TipoCorrentistaCartao && t.tipo != TipoCorrentistaRequisicao &&
                                    t.tipo != TipoCorrentistaTicket))
        return false;
    int32_t chave = 0, numero = 0, ccf = 0;
    {
        ConsultaPtr q;
        TransacaoPtr tr;
        BD().FB_CriarQueryServer(q, tr);
        q->definaSQL(QStringList{
            QStringLiteral("select m.INDEXFIELD, m.NUMERO_COO, m.NUMERO_CCF, p.DADOS_ADICIONAIS"),
            QStringLiteral("from CUPOM_PGTO p join CUPOM_MAIN m on m.INDEXFIELD = p.INDEXFIELD_CUPOM_MAIN"),
            QStringLiteral("where m.IDCOPIA = :PDV and m.CANCELADO <> 'T' and m.NUMERO_COO > 0"),
            QStringLiteral("  and p.DADOS_ADICIONAIS containing :TEXTO"), QStringLiteral("order by m.INDEXFIELD")});
        q->parametro("PDV", terminal());
        q->parametro("TEXTO", procuraPagamento(t));
        if (!BD().FB_OpenQuery(*q)) return false;
        const QString marca = t.tipo == TipoCorrentistaTicket ? QStringLiteral("TICKETVARNEL") : QStringLiteral("CARTAOVARNEL");
        for (; !q->eof() && chave == 0; q->proximo()) {
            const QString dados = q->campo(QStringLiteral("DADOS_ADICIONAIS")).texto();
            if (ReturnCampo(0, u'|', dados).trimmed() != marca || AutorizacaoDadosPagamento(dados) != t.autorizacao) continue;
            chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
            numero = q->campo(QStringLiteral("NUMERO_COO")).inteiro();
            ccf = q->campo(QStringLiteral("NUMERO_CCF")).inteiro();
        }
    }
    if (chave == 0) return false;
    QList<ItemTransacaoCorrentista> itens;
    {
        ConsultaPtr q;
        TransacaoPtr tr;
        BD().FB_CriarQueryServer(q, tr);
        q->definaSQL(QStringList{
            QStringLiteral("select NUMERO_ITEM, BICO_CODPEMU, TIPOITEM, PRODUTO_CODPEMU, QUANTIDADE, VENDEDOR_CODPEMU,"),
            QStringLiteral("  PRECO_VENDA, TOTAL, INDEXFIELD_PEMUAUT from CUPOM_ITENS"),
            QStringLiteral("where INDEXFIELD_CUPOM_MAIN = :C and CANCELADO <> 'T' order by NUMERO_ITEM")});
        q->parametro("C", chave);
        if (!BD().FB_OpenQuery(*q)) return false;
        for (; !q->eof(); q->proximo()) {
            ItemTransacaoCorrentista i;
            i.sequencia = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
            i.bicoCodigoPemu = q->campo(QStringLiteral("BICO_CODPEMU")).inteiro();
            i.tipo = TextoToInteiro(q->campo(QStringLiteral("TIPOITEM")).texto().trimmed());
            i.produtoCodigoPemu = q->campo(QStringLiteral("PRODUTO_CODPEMU")).inteiro();
            i.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
            i.vendedorCodigoPemu = q->campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
            i.precoUnitario = q->campo(QStringLiteral("PRECO_VENDA")).valor();
            i.total = q->campo(QStringLiteral("TOTAL")).valor();
            i.abastecimento = q->campo(QStringLiteral("INDEXFIELD_PEMUAUT")).inteiro();
            itens << i;
        }
    }
    const int32_t modelo = ccf == SentinelaCCF::NFCe ? 65 : ccf == SentinelaCCF::SAT ? 59 : 2;
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryServer(q, tr);
    q->definaSQL(QStringLiteral("update NSU_TRANS_CORRENTISTA set MODELO=:MODELO, SERIE=:SERIE, NUMERO=:NUMERO, "
                                "CHAVE=:CHAVE where NSU = :NSU and PDV = :PDV"));
    q->parametro("MODELO", modelo);
    q->parametro("SERIE", QString());
    q->parametro("NUMERO", numero);
    q->parametro("CHAVE", QString());
    q->parametro("NSU", t.nsu);
    q->parametro("PDV", terminal());
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *tr) || q->linhasAfetadas() < 1) return false;
    t.modelo = modelo;
    t.numero = numero;
    t.serie.clear();
    t.chave.clear();
    // Items already recorded before the stop are not written twice.
    if (t.itens.isEmpty() && !itens.isEmpty()) {
        const QString dados = t.tipo == TipoCorrentistaTicket ? QStringLiteral("|TICKETVARNEL|") + procuraPagamento(t)
                                                             : procuraPagamento(t);
        if (GraveItensTransacao(dados, itens)) {
            QList<TransacaoCorrentista> relidas;
            if (ListeTransacoesPendentes(relidas))
                for (const TransacaoCorrentista& r : relidas)
                    if (r.nsu == t.nsu) t.itens = r.itens;
        }
    }
    GraveMotivoNaoCancelamento(chave, 2);
    return true;
}

}  // namespace

bool FinalizeTransacoesVarnelPendentes(bool mostrarMensagens) {
    if (!configCorrentista().ModuloVarnelAtivo || !CarregueSitefVarnelDLL()) return true;
    QList<TransacaoCorrentista> pendentes;
    if (!ListeTransacoesPendentes(pendentes)) return false;
    for (TransacaoCorrentista& p : pendentes) {
        const QString valor = ValorToTextoMilhar(2, p.valor);
        if (p.numero < 1 && !vinculeCupomGravado(p)) {
            frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o servidor para cancelar transação VARNEL pendente (R$ ") +
                                               valor + QStringLiteral("), aguarde...\r\r") + p.nsu);
            if (!CanceleTransacaoCorrentista(p.nsu, p.tipo)) {
                frmMain().ProcessandoFechar();
                if (mostrarMensagens)
                    MostreErroTitulo(QStringLiteral("Cancelamento de transação"),
                                     QStringLiteral("Erro de comunicação com o servidor ao cancelar transação VARNEL NÃO "
                                                    "finalizada (R$ ") +
                                         valor + QStringLiteral(").\r") + p.nsu);
                return false;
            }
        } else {
            frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o servidor para finalizar transação VARNEL (R$ ") +
                                               valor + QStringLiteral("), aguarde...\r\r") + p.nsu);
            if (!ConfirmeTransacaoCorrentista(p.nsu, p.autorizacao, p.itens, p.valor, p.chave, p.numero, p.serie, p.modelo,
                                              p.tipo)) {
                frmMain().ProcessandoFechar();
                if (mostrarMensagens)
                    MostreErroTitulo(QStringLiteral("Confirmação de transação"),
                                     QStringLiteral("Erro de comunicação com o servidor ao confirmar transação VARNEL (R$ ") +
                                         valor + QStringLiteral(").\rAUTORIZAÇÃO: ") + p.autorizacao + u'\r' + p.nsu);
                return false;
            }
        }
    }
    frmMain().ProcessandoFechar();
    return true;
}
