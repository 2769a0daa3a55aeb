#include "food/extrato_conta.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/food_cfg.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "registry/employees/funcionarios.h"

namespace {

// Three days: an older opening shows no duration.
constexpr int64_t DuracaoMaxima = 259200;

QString valor2(Valor v, int largura) { return AlinheTextoDireita(ValorToTexto(v), largura); }

// Padded to the line, never cut: a narrow printer wraps the rest instead of losing it.
QString esquerda(const QString& texto, int largura) { return texto.size() >= largura ? texto : AlinheTextoEsquerda(texto, largura); }
QString centro(const QString& texto, int largura) { return texto.size() >= largura ? texto : CentralizeTexto(texto, largura); }

// The description in pieces that fit beside the quantity, the prices on the last piece.
void linhasItem(QStringList& linhas, int largura, Valor quantidade, const QString& descricao, const QString& fim) {
    const int pedaco = largura - 27;
    QString linha = AlinheTextoEsquerda(ValorToTextoLivre(quantidade), 7);
    QString resto = descricao;
    while (resto.size() > pedaco) {
        linhas << linha + AlinheTextoEsquerda(resto.left(pedaco), largura - 26) + QString(19, u' ');
        resto = resto.mid(pedaco).trimmed();
        linha = QString(7, u' ');
    }
    linhas << linha + AlinheTextoEsquerda(resto, largura - 26) + fim;
}

// The split per person: whole cents, the odd ones to the first people.
void linhasPessoas(QStringList& linhas, int largura, Valor total, int pessoas) {
    linhas << AlinheTextoDireita(QStringLiteral("NÚMERO DE PESSOAS ") + AlinheTextoDireita(QString::number(pessoas), 9), largura);
    const Valor cota = ArredondeValor(2, total.divididoPor(Valor::deInteiro(pessoas)));
    const Valor resto = total - cota.vezes(Valor::deInteiro(pessoas));
    const auto linha = [&](int quantas, Valor valor) {
        const QString quem = quantas == 1 ? QStringLiteral("1 PESSOA PAGARÁ R$ ")
                                          : QString::number(quantas) + QStringLiteral(" PESSOAS PAGARÃO R$ ");
        linhas << AlinheTextoDireita(quem + valor2(valor, 9), largura);
    };
    if (resto.zero()) {
        linhas << AlinheTextoDireita(QStringLiteral("VALOR/PESSOA   R$ ") + valor2(cota, 9), largura);
        return;
    }
    const Valor centavo = Valor::deBruto(100);
    const Valor outro = resto > Valor() ? cota + centavo : cota - centavo;
    const int k = int((resto > Valor() ? resto.bruto() : -resto.bruto()) / 100);
    linha(k, outro);
    linha(pessoas - k, cota);
}

}  // namespace

int64_t MonteExtratoConta(const QString& identificacao, QStringList& linhas, bool consolidado) {
    linhas.clear();
    const QString conta = identificacao.trimmed();
    if (!frmMain().ModoFood || conta.isEmpty()) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select * from DOCAUX_MAIN where IDENTIFICACAO = :IDENTIFICACAO and MODULO_ORIGEM = 0 and STATUS=0"));
    q->parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    const int64_t chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
    Valor total = q->campo(QStringLiteral("VALOR_TOTAL")).valor();
    const int pessoas = qMax(1, q->campo(QStringLiteral("FOOD_QDE_PESSOAS")).inteiro());
    const Valor abertura = q->campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
    const int32_t vendedor = q->campo(QStringLiteral("VENDEDOR")).inteiro();
    q->feche();

    if (consolidado)
        q->definaSQL(QStringList{QStringLiteral("select"), QStringLiteral("  CODIGO_ITEM,"), QStringLiteral("  DESCRICAO_ITEM,"),
                                 QStringLiteral("  PRECO_UNITARIO,"), QStringLiteral("  SUM(QUANTIDADE) AS QUANTIDADE,"),
                                 QStringLiteral("  SUM(VALOR_ITEM) AS VALOR_ITEM"), QStringLiteral("from"),
                                 QStringLiteral("  DOCAUX_ITENS"), QStringLiteral("where"), QStringLiteral("  (INDEXFIELD = :INDEXFIELD"),
                                 QStringLiteral("and"), QStringLiteral("  STATUS_ITEM = '0') "), QStringLiteral("group by 1, 2, 3")});
    else
        q->definaSQL(QStringList{
            QStringLiteral("select DOCAUX_ITENS.CODIGO_ITEM,"), QStringLiteral("       DOCAUX_ITENS.DESCRICAO_ITEM,"),
            QStringLiteral("       DOCAUX_ITENS.PRECO_UNITARIO,"), QStringLiteral("       DOCAUX_ITENS.QUANTIDADE,"),
            QStringLiteral("       DOCAUX_ITENS.VALOR_ITEM,"), QStringLiteral("       DOCAUX_ITENS.NUMERO_ITEM,"),
            QStringLiteral("       DOCAUX_ITENS.STATUS_ITEM,"), QStringLiteral("       DOCAUX_MAIN.IDENTIFICACAO as TRANSFERIDO_DA_MESA,"),
            QStringLiteral("       (select IDENTIFICACAO from DOCAUX_MAIN where INDEXFIELD = DOCAUX_ITENS.INDEXFIELD) IDENTIFICACAO_ATUAL"),
            QStringLiteral("from DOCAUX_ITENS"),
            QStringLiteral("     left outer join DOCAUX_MAIN on DOCAUX_ITENS.TRANSF_DOCAUX_ORIGEM = DOCAUX_MAIN.INDEXFIELD"),
            QStringLiteral("where"), QStringLiteral("  DOCAUX_ITENS.INDEXFIELD = :INDEXFIELD"),
            QStringLiteral("order by DOCAUX_ITENS.NUMERO_ITEM asc")});
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;

    const int w = frmMain().ColunasECF;
    const TFoodCFG& cfg = FoodCFG();
    const Valor percentual = cfg.PercentualServicoMesaComanda(identificacao);
    QString data, hora, garcom;
    SegundosToDataHoraTextos(abertura, data, hora);
    ReturnNomeFuncionario_ByCodigoPemu(vendedor, garcom);
    QString aberta = QStringLiteral("ABERTURA : ") + data + QStringLiteral(" AS ") + hora;
    // The account's opening is the server's moment: how long it is open, on the same clock.
    ConsultaPtr relogioServidor;
    TransacaoPtr transacaoRelogio;
    BD().FB_CriarQueryServer(relogioServidor, transacaoRelogio);
    const Valor decorrido = BD().FB_DataHoraServidor(*relogioServidor) - abertura;
    relogioServidor->feche();
    transacaoRelogio->confirme();
    if (decorrido > Valor() && decorrido < Valor::deInteiro(DuracaoMaxima))
        aberta += QStringLiteral(" (") + SegundosToDuracao(decorrido) + u')';
    linhas << CentralizeTexto(QStringLiteral("CONFERÊNCIA DE CONTA"), w) << QString(w, u'=')
           << AlinheTextoEsquerda(AlinheTextoEsquerda(cfg.TipoDaMesaComanda(identificacao), 9) + QStringLiteral(": ") + identificacao, w)
           << esquerda(QStringLiteral("GARÇOM   : ") + garcom, w) << esquerda(aberta, w)
           << QString(w, u'-')
           << QStringLiteral("QDE    ") + AlinheTextoEsquerda(QStringLiteral("DESCRIÇÃO"), w - 27) + QStringLiteral("   UNIT.R$  TOTAL R$")
           << QString(w, u'-');
    for (; !q->eof(); q->proximo()) {
        const bool cancelado = !consolidado && q->campo(QStringLiteral("STATUS_ITEM")).texto().trimmed() != u"0";
        const QString fim = valor2(q->campo(QStringLiteral("PRECO_UNITARIO")).valor(), 9) +
                            (cancelado ? AlinheTextoDireita(QStringLiteral("CANCELADO"), 10)
                                       : valor2(q->campo(QStringLiteral("VALOR_ITEM")).valor(), 10));
        linhasItem(linhas, w, q->campo(QStringLiteral("QUANTIDADE")).valor(), q->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed(), fim);
        if (consolidado || q->campo(QStringLiteral("TRANSFERIDO_DA_MESA")).nulo()) continue;
        const QString origem = q->campo(QStringLiteral("TRANSFERIDO_DA_MESA")).texto().trimmed();
        if (origem.toUpper() != q->campo(QStringLiteral("IDENTIFICACAO_ATUAL")).texto().trimmed().toUpper())
            linhas << QStringLiteral("TRANSF. DA MESA ") + origem;
    }
    q->feche();
    linhas << QString(w, u'-');
    if (percentual > Valor()) {
        linhas << AlinheTextoDireita(QStringLiteral("SUB-TOTAL R$ ") + valor2(total, 9), w);
        const Valor servico = ArredondeValor(2, total.vezes(percentual).divididoPor(Valor::deInteiro(100)));
        total += servico;
        linhas << AlinheTextoDireita(QStringLiteral("SERVIÇO (") + ValorToTextoLivre(percentual) + QStringLiteral("%) R$ ") +
                                         valor2(servico, 9),
                                     w);
    }
    linhas << AlinheTextoDireita(QStringLiteral("TOTAL R$ ") + valor2(total, 9), w) << QString(w, u' ');
    if (pessoas > 1) linhasPessoas(linhas, w, total, pessoas);
    linhas << QString(w, u' ') << centro(QStringLiteral("** DOCUMENTO PARA CONFERÊNCIA DO CONSUMO **"), w)
           << centro(QStringLiteral("** AGUARDE A EMISSÃO DO CUPOM FISCAL ** "), w) << QString(w, u' ');
    RegistreConferenciaImpressa(chave);
    return chave;
}

bool RegistreConferenciaImpressa(int64_t conta) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update DOCAUX_MAIN set FOOD_CONFERENCIA_MESA_IMPRESSA='T' where INDEXFIELD=:INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), conta);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t) || q->linhasAfetadas() < 1) return false;
    EstadoMain& m = frmMain();
    // The counter of management reports, as the printer gives it; none without a printer.
    int32_t cer = 0;
    if (m.PortaECF != 0) {
        QString contador;
        if (ImpFiscal_ContadorRelatoriosGerenciais(uint16_t(m.PortaECF), contador) == 0) cer = TextoToInteiro(contador.trimmed());
    }
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("update"), QStringLiteral("or"),
                             QStringLiteral("insert into DOCAUX_FOOD_RELCONF (DOCAUX_MAIN_ID, NUMERO_SERIE_ECF, DATAHORA_EMISSAO, "
                                            "NUMERO_ECF, CER, COO)"),
                             QStringLiteral("values (:DOCAUX_MAIN_ID,"), QStringLiteral("        :NUMERO_SERIE_ECF,"),
                             QStringLiteral("        :DATAHORA_EMISSAO,"), QStringLiteral("        :NUMERO_ECF,"),
                             QStringLiteral("        :CER,"), QStringLiteral("        :COO)"), QStringLiteral("matching (DOCAUX_MAIN_ID)")});
    q->parametro(QStringLiteral("DOCAUX_MAIN_ID"), conta);
    q->parametro(QStringLiteral("NUMERO_SERIE_ECF"), m.NumeroSerieECF);
    q->parametro(QStringLiteral("DATAHORA_EMISSAO"), relogio().agora());
    q->parametro(QStringLiteral("NUMERO_ECF"), m.NumeroPDV);
    q->parametro(QStringLiteral("CER"), cer);
    q->parametro(QStringLiteral("COO"), estadoImpressoraFiscal().UltimoDocumentoNaoFiscal.leia<"COO">());
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() > 0;
}
