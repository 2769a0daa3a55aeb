// The automation data module: change marker, lists of fuelings and reservations.
#include "data/bdaut.h"

#include "common/calendario.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/automacao/identidade_automacao.h"

#include <QDateTime>

const char* const ColunasAbastecimentos =
    "INDEXFIELD, ORIGEM, DATA, HORA, BICO, BICO_LMC, PPL, VOLUME, VALOR, OWNER, CODIGO_VENDEDOR, ENCERRANTE, "
    "STATUS, CHAVE_ABASTECIMENTO, SYNC_INTEGRACAO, PDV_SELECAO, RFID_VENDEDOR, NUMERO_NF, MODALIDADE_PGTO, "
    "PGTO_PEND_CAIXA";

namespace {

TBDAut* g_aut = nullptr;

bool conectado() { return frmMain().BDAutConectado; }

}  // namespace

TBDAut& TBDAut::instancia() {
    if (!g_aut) g_aut = new TBDAut;
    return *g_aut;
}

void TBDAut::crieQueryAut(ConsultaPtr& consulta, TransacaoPtr& transacao, bool esperaBloqueio) {
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), consulta, transacao);
    transacao->EsperaBloqueio = esperaBloqueio;
}

bool TBDAut::existe() { return g_aut != nullptr; }

void TBDAut::libere() {
    delete g_aut;
    g_aut = nullptr;
}

TBDAut::TBDAut()
    : DataHoraAutomacao(&ReturnDataHoraAutomacao),
      Ticks([] { return relogio().milissegundos(); }),
      Aguarde(AguardeMilissegundos) {}

// ------------------------------------------------------------------ change marker

bool TBDAut::UltimaAlteracaoMudou() {
    TBD& bd = BD();
    Consulta q(&bd.IB_ConnectionAUT, &bd.IB_TransactionAUT);
    QString codigo;
    if (conectado() && bd.FB_OpenSQL({QStringLiteral("select ULT_ALTERACAO from ATIVIDADE where TIPO=0")}, q) &&
        !q.eof())
        codigo = ValorToTextoLivre(q.campo(QStringLiteral("ULT_ALTERACAO")).valor());
    else
        codigo = ReturnLetrasAleatorias(12);  // unreadable: reload now and at the next read
    q.feche();
    if (codigo == ultimaAlteracao_) return false;
    ultimaAlteracao_ = codigo;
    return true;
}

bool TBDAut::RegistrarAlteracao() {
    const EstadoMain& e = frmMain();
    if (!e.ModoServidor && !e.Config.LeituraBombasAtiva) return true;
    QString codigo = QString::number(Ticks ? Ticks() : 0);
    if (codigo.size() > 10) codigo = codigo.right(10);
    const QDateTime agora = relogio().agora();
    TBD& bd = BD();
    for (int tentativa = 0; tentativa < 21; ++tentativa) {
        ConsultaPtr q;
        TransacaoPtr t;
        crieQueryAut(q, t);
        q->definaSQL({QStringLiteral("update or insert into ATIVIDADE (TIPO, ULT_ALTERACAO, DATA, HORA)"),
                      QStringLiteral("values (0, :CODIGO, :DATA, :HORA)"), QStringLiteral("matching (TIPO)")});
        q->parametro(QStringLiteral("CODIGO"), codigo.toLongLong());
        q->parametro(QStringLiteral("DATA"), ReturnDiaSerialHoje());
        q->parametro(QStringLiteral("HORA"), agora.time().msecsSinceStartOfDay() / 1000);
        if (bd.FB_EXECSQLPROTECTED_Query(*q, *t)) return true;
        if (Aguarde) Aguarde(100);
    }
    ultimaAlteracao_ = ReturnLetrasAleatorias(10);
    frmMain().SystemLog(QStringLiteral("ERRO ao executar SQL de atualização da tabela ATIVIDADE!"));
    return false;
}

// ------------------------------------------------------------------ lists

bool TBDAut::abraLista(Consulta& consulta, const QString& condicao, const QString& bico, int32_t vendedor,
                       int32_t caixa) {
    if (!conectado()) return false;
    QStringList sql{QStringLiteral("Select ") + QString::fromLatin1(ColunasAbastecimentos),
                    QStringLiteral("from ABASTECIMENTOS"), QStringLiteral("where ") + condicao};
    if (!bico.isEmpty()) sql << QStringLiteral("and (BICO = :BICO)");
    if (vendedor > 0) sql << QStringLiteral("and (CODIGO_VENDEDOR = :VENDEDOR)");
    sql << QStringLiteral("order by INDEXFIELD");
    consulta.feche();
    consulta.definaSQL(sql);
    if (!bico.isEmpty()) consulta.parametro(QStringLiteral("BICO"), bico);
    if (vendedor > 0) consulta.parametro(QStringLiteral("VENDEDOR"), vendedor);
    if (caixa >= 0) consulta.parametro(QStringLiteral("CAIXA"), caixa);
    return BD().FB_OpenQuery(consulta);
}

bool TBDAut::AbastecimentosPendentes(const QString& bico) {
    if (EmissaoAutomaticaAtiva && EmissaoAutomaticaAtiva()) return AbastecimentosPgtoPendCaixa(bico);
    return abraLista(BD().IB_QueryAUT, QStringLiteral("(DELETED <> 'T')"), bico, 0, -1);
}

bool TBDAut::AbastecimentosPendentesVendedor(Consulta& consulta, const QString& bico, int32_t vendedor) {
    if (EmissaoAutomaticaAtiva && EmissaoAutomaticaAtiva())
        return AbastecimentosPgtoPendCaixaVendedor(consulta, bico, vendedor);
    return abraLista(consulta, QStringLiteral("(DELETED <> 'T')"), bico, vendedor, -1);
}

bool TBDAut::AbastecimentosPgtoPendCaixa(const QString& bico) {
    return AbastecimentosPgtoPendCaixaVendedor(BD().IB_QueryAUT, bico, 0);
}

bool TBDAut::AbastecimentosPgtoPendCaixaVendedor(Consulta& consulta, const QString& bico, int32_t vendedor) {
    return abraLista(consulta, QStringLiteral("(DELETED = 'T') and (PGTO_PEND_CAIXA = :CAIXA)"), bico, vendedor,
                     CaixaAtual ? CaixaAtual() : 0);
}

// ------------------------------------------------------------------ reservations

int32_t TBDAut::PDVSelecaoAbastecimento(int32_t id) {
    if (!conectado()) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t);
    q->definaSQL(QStringLiteral("select PDV_SELECAO from ABASTECIMENTOS where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!BD().FB_OpenQuery(*q)) return 999;
    return q->eof() ? 0 : q->campo(QStringLiteral("PDV_SELECAO")).inteiro();
}

int32_t TBDAut::SelecionarAbastecimento(int32_t id, int32_t valor) {
    if (!conectado()) return valor;
    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t, false);  // a till that loses the race learns it at once
    q->definaSQL(QStringLiteral("select PDV_SELECAO from ABASTECIMENTOS where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!bd.FB_OpenQuery(*q) || q->eof()) return 0;
    const int32_t atual = q->campo(QStringLiteral("PDV_SELECAO")).inteiro();
    q->feche();
    t->confirme();
    const bool permitido = valor == Desmarcado || atual <= 0 || atual == valor || valor >= BaseMarcacao;
    if (!permitido) return atual;
    // Compare and set: the row changes only if it still holds the value read.
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = :VALOR"),
                  QStringLiteral("where INDEXFIELD = :ID and PDV_SELECAO = :ATUAL")});
    q->parametro(QStringLiteral("VALOR"), valor);
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("ATUAL"), atual);
    if (!bd.FB_ExecQueryProtegidoSilencioso(*q, *t) || q->linhasAfetadas() != 1) return 0;
    RegistrarAlteracao();
    return valor;
}

bool TBDAut::MarcarAbastecimento(int32_t id) {
    return SelecionarAbastecimento(id, frmMain().NumeroPDV + BaseMarcacao) > 0;
}

bool TBDAut::SelecaoDestePDV(int32_t valor) const { return valor == frmMain().NumeroPDV; }

bool TBDAut::MarcacaoDestePDV(int32_t valor) const { return valor == frmMain().NumeroPDV + BaseMarcacao; }

bool TBDAut::LibereAbastecimentoDestePDV(int32_t id) {
    if (!conectado() || id <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t);
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = :LIVRE"),
                  QStringLiteral("where INDEXFIELD = :ID and DELETED <> 'T' and (PDV_SELECAO = :PDV or PDV_SELECAO = :MARCA)")});
    q->parametro(QStringLiteral("LIVRE"), Livre);
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("PDV"), frmMain().NumeroPDV);
    q->parametro(QStringLiteral("MARCA"), frmMain().NumeroPDV + BaseMarcacao);
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t) || q->linhasAfetadas() != 1) return false;
    RegistrarAlteracao();
    return true;
}

int32_t TBDAut::LiberarSelecoesPDV(int32_t valor) {
    if (!conectado()) return valor;
    TBD& bd = BD();
    // The calling thread's own connection: the terminals' thread never touches the main one.
    if (frmMain().ModoServidor && !bd.FB_ConexaoValida(bd.FB_ConexaoAUTDaThread())) return valor;
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t);
    int32_t resposta = 0;
    if (valor <= 0) {
        q->definaSQL(QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0 where DELETED <> 'T'"));
    } else if (valor == TodosPOS) {
        q->definaSQL(QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0 "
                                    "where (PDV_SELECAO >= 9000 and PDV_SELECAO <= 9999) and DELETED <> 'T'"));
        resposta = TodosPOS;
    } else {
        q->definaSQL(QStringLiteral("select count(*) as N from ABASTECIMENTOS where PDV_SELECAO = :VALOR and "
                                    "DELETED <> 'T'"));
        q->parametro(QStringLiteral("VALOR"), valor);
        if (!bd.FB_OpenQuery(*q) || q->eof()) return 0;
        resposta = q->campo(QStringLiteral("N")).inteiro();
        q->feche();
        if (resposta == 0) return 0;
        q->definaSQL(QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0 where PDV_SELECAO = :VALOR and "
                                    "DELETED <> 'T'"));
        q->parametro(QStringLiteral("VALOR"), valor);
    }
    if (!bd.FB_EXECSQLPROTECTED_Query(*q, *t)) return 0;
    if (valor <= 0) resposta = q->linhasAfetadas();
    RegistrarAlteracao();
    return resposta;
}

int32_t TBDAut::ContarAbastecimentosSelecionados() {
    if (!conectado()) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    crieQueryAut(q, t, false);
    if (!BD().FB_OpenSQL({QStringLiteral("select count(*) as N from ABASTECIMENTOS where (PDV_SELECAO <> -1) and "
                                         "(PDV_SELECAO <> 0) and (DELETED <> 'T')")},
                         *q) ||
        q->eof())
        return 0;
    return q->campo(QStringLiteral("N")).inteiro();
}

bool TBDAut::CupomBaixaDaSelecao(int32_t valor) {
    if (!conectado()) return false;
    TBD& bd = BD();
    Consulta q(&bd.IB_ConnectionAUT, &bd.IB_TransactionAUT);
    q.definaSQL(QStringLiteral("select CODIGO_CUPOM_BAIXA, STATUS, MODALIDADE_PGTO from ABASTECIMENTOS "
                               "where PDV_SELECAO = :VALOR"));
    q.parametro(QStringLiteral("VALOR"), valor);
    if (!bd.FB_OpenQuery(q)) return false;
    for (; !q.eof(); q.proximo()) {
        if (q.campo(QStringLiteral("STATUS")).texto() != QLatin1String("90000000000000") &&
            q.campo(QStringLiteral("CODIGO_CUPOM_BAIXA")).inteiro() == 0)
            return true;
    }
    return false;
}
