#include "partners/cashback/resgates_beblue.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/cliente_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tabelas_beblue.h"

#include <QSet>

namespace {

bool enviadoSemResposta(const PagamentoTabelaBeBlue& p) {
    return p.status == QLatin1String(StatusPagamentoEnviadoBeBlue);
}
bool vivo(const PagamentoTabelaBeBlue& p) { return p.status != QLatin1String("CANCELLED"); }

QString reais(Valor v) { return QStringLiteral("R$ ") + ValorToTextoMilhar(2, v); }

// The coupon's payment lines of the cashback form; nullopt when they cannot be read.
std::optional<QSet<int32_t>> linhasCashbackCupom(int32_t chaveCupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select SEQ, FORMAPG_CODPEMU from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :CHAVE"));
    q->parametro("CHAVE", chaveCupom);
    if (!q->abra()) return std::nullopt;
    QSet<int32_t> r;
    for (; !q->eof(); q->proximo())
        if (opcoesBeBlue().FormaCashback != 0 &&
            q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro() == opcoesBeBlue().FormaCashback)
            r.insert(q->campo(QStringLiteral("SEQ")).inteiro());
    return r;
}

// The open document's record starts again, as one the partner never heard of (its CPFs kept).
void recomeceVenda(TBeBlueSale& venda) {
    venda = TBeBlueSale();
    venda.storeKey = opcoesBeBlue().StoreKey;
}

}  // namespace

void AviseAcertoBeBlue(bool mensagens, const QString& texto) {
    frmMain().SystemLog(QStringLiteral("BEBLUE: ") + QString(texto).replace(u'\r', u' '));
    if (mensagens) TfrmMyTimerDialog::MostreDialogo(QString::fromLatin1(TituloBeBlue), texto, bdOk, mrOk, 0, 0, 0);
}

void DesfacaVendaBeBlue(TBeBlueSale& venda, bool limpeza) {
    CanceleVendaServidorBeBlue(venda, limpeza);
    // A sale the partner had already cancelled (its first answer lost) ends here too.
    AtualizeStatusTransacaoBeBlue(venda.saleId, -1, limpeza ? StatusPemuCanceladaLimpeza : StatusPemuCanceladaPDV, true);
    if (!CancelePagamentosBeBlue(venda.saleId))
        frmMain().SystemLog(QStringLiteral("BEBLUE: pagamentos da venda ") + venda.saleId +
                            QStringLiteral(" não marcados como cancelados no banco de dados."));
}

void AcerteResgatesSemRespostaBeBlue(TBeBlueSale& venda) {
    if (venda.saleId.trimmed().isEmpty() || venda.status.toUpper() != QLatin1String("PENDING")) return;
    const auto pagamentos = LeiaPagamentosBeBlue(venda.saleId);
    if (!pagamentos)
        throw ErroSistema(QStringLiteral("Falha ao ler os pagamentos da venda \"") + venda.saleId +
                          QStringLiteral("\" da Beblue no banco de dados PEMU"));
    Valor semResposta;
    bool outro = false;
    for (const PagamentoTabelaBeBlue& p : *pagamentos) {
        if (enviadoSemResposta(p)) semResposta += p.valor;
        else if (vivo(p)) outro = true;
    }
    if (semResposta.bruto() == 0) return;
    const QString inicio = QStringLiteral("O resgate de ") + reais(semResposta) + QStringLiteral(" na venda \"") + venda.saleId +
                           QStringLiteral("\" da Beblue ficou sem resposta e pode ter sido feito");
    if (outro)
        throw ErroSistema(inicio + QStringLiteral(": ele não pode ser refeito sem desfazer o outro resgate desta venda. "
                                                  "Receba este valor por outra forma."));
    // Never sent again blind: the sale goes, with whatever the partner took, and a new one is opened.
    try {
        DesfacaVendaBeBlue(venda, false);
    } catch (const ErroSistema& e) {
        throw ErroSistema(inicio + QStringLiteral(" e não pôde ser desfeito agora, por isso não foi enviado de novo:\r\r") +
                          e.mensagem());
    }
    frmMain().SystemLog(QStringLiteral("BEBLUE: ") + inicio + QStringLiteral("; a venda foi cancelada na Beblue antes de "
                                                                             "um novo resgate."));
    recomeceVenda(venda);
}

void AcerteResgateDescartadoBeBlue(int32_t sequencia) {
    if (!CashbackLigado()) return;
    DocumentoCashback& d = documentoCashback();
    if (!d.venda || d.venda->saleId.trimmed().isEmpty() || d.venda->status.toUpper() != QLatin1String("PENDING")) return;
    TBeBlueSale& venda = *d.venda;
    // The line goes from the record whatever the partner holds: its number may come back in cash.
    if (venda.info) venda.info->payments.removeIf([sequencia](const TBeBlueSaleInfoPayment& p) { return p.number == sequencia; });
    const auto pagamentos = LeiaPagamentosBeBlue(venda.saleId);
    if (!pagamentos) {
        AviseAcertoBeBlue(true, QStringLiteral("Não foi possível conferir no banco de dados PEMU o resgate da venda \"") +
                                    venda.saleId +
                                    QStringLiteral("\" da Beblue: ele será conferido no fechamento do cupom."));
        return;
    }
    Valor daLinha;
    bool outro = false;
    for (const PagamentoTabelaBeBlue& p : *pagamentos) {
        if (!vivo(p)) continue;
        if (p.seq == sequencia) daLinha += p.valor;
        else outro = true;
    }
    if (daLinha.bruto() == 0) return;
    const QString resgate = QStringLiteral("O resgate de ") + reais(daLinha) + QStringLiteral(" na venda \"") + venda.saleId +
                            QStringLiteral("\" da Beblue");
    if (outro) {
        AviseAcertoBeBlue(true, resgate + QStringLiteral(" ficou sem resposta e pode ter sido feito; ele não pode ser "
                                                         "desfeito sem desfazer o outro resgate desta venda. Confira o "
                                                         "saldo do cliente na Beblue."));
        return;
    }
    try {
        DesfacaVendaBeBlue(venda, false);
    } catch (const ErroSistema& e) {
        AviseAcertoBeBlue(true, resgate + QStringLiteral(" pode ter sido feito e não pôde ser desfeito agora:\r\r") +
                                    e.mensagem() +
                                    QStringLiteral("\r\rA venda será cancelada na Beblue no fechamento do cupom, e o "
                                                   "cashback volta ao saldo do cliente."));
        return;
    }
    recomeceVenda(venda);
    AviseAcertoBeBlue(true, resgate + QStringLiteral(" foi DESFEITO: a venda foi cancelada na Beblue e o cashback voltou "
                                                     "ao saldo do cliente. Receba o valor por outra forma."));
}

std::optional<Valor> ResgateForaDoCupomBeBlue(const QString& saleId, int32_t chaveCupom) {
    const auto pagamentos = LeiaPagamentosBeBlue(saleId);
    if (!pagamentos) return std::nullopt;
    const auto linhas = linhasCashbackCupom(chaveCupom);
    if (!linhas) return std::nullopt;
    Valor fora;
    for (const PagamentoTabelaBeBlue& p : *pagamentos)
        if (vivo(p) && (enviadoSemResposta(p) || !linhas->contains(p.seq))) fora += p.valor;
    return fora;
}
