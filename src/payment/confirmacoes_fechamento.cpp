#include "payment/confirmacoes_fechamento.h"

#include "common/controles.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "payment/frmconfirmacoes_fechamento.h"

ConfirmacaoValorFechamento::ConfirmacaoValorFechamento(Tipo tipo, Valor esperado, Valor outrasFormas) : tipo_(tipo) {
    if (tipo_ != Tipo::ValorEmMaos) return;
    total_ = TextoEditValor(ValorToTexto(esperado), Largura, 2, nullptr);
    if (!outrasFormas.zero())
        outrasFormas_ = QStringLiteral("Em cartões e outras formas (fora da gaveta): R$ ") + ValorToTextoMilhar(2, outrasFormas);
}

void ConfirmacaoValorFechamento::ValorEnter() {
    valor_ = valor_.trimmed();
    selecionado_ = true;
}

void ConfirmacaoValorFechamento::digite(const QString& texto) {
    valor_ = texto.left(Largura);
    selecionado_ = false;
}

void ConfirmacaoValorFechamento::ValorExit() {
    valor_ = TextoEditValor(valor_, Largura, 2, nullptr);
    if (tipo_ == Tipo::ValorEmMaos && TextoToValor(valor_).zero()) valor_ = total_;
}

void ConfirmacaoValorFechamento::Enter() {
    ValorExit();
    if (tipo_ == Tipo::TrocoFinal) Ok();
}

void ConfirmacaoValorFechamento::Ok() {
    if (fechado_) return;
    ValorExit();
    const Valor valor = TextoToValor(valor_);
    const bool maos = tipo_ == Tipo::ValorEmMaos;
    if (valor.bruto() < 0) {
        MostreMensagem(maos ? QStringLiteral("Valor a Ser Entregue Não Pode Ser Inferior a R$ 0,00!")
                            : QStringLiteral("Valor do \"Troco Final\" Não Pode Ser Inferior a R$ 0,00!"));
        ValorEnter();
        return;
    }
    EmitaBipe();
    const QString pergunta =
        maos ? QStringLiteral("ATENÇÃO:\rValor Correto a Receber : R$ ") + total_.trimmed() +
                   QStringLiteral(".\rValor em Mãos : R$ ") + valor_.trimmed() +
                   QStringLiteral(".\r\rO Valor em Mãos Está Correto?")
             : QStringLiteral("ATENÇÃO:\rValor do \"Troco Final\" : R$ ") + valor_.trimmed() +
                   QStringLiteral(".\r\rO Valor Está Correto?");
    if (MostreDialogoMensagem(QString(), pergunta, mtWarning, 0, mrYes, mbYes | mbNo) != mrYes) {
        ValorEnter();
        return;
    }
    confirmado_ = valor;
    resultado_ = 1;
    fechado_ = true;
}

void ConfirmacaoValorFechamento::Cancelar() {
    if (fechado_) return;
    resultado_ = -1;
    fechado_ = true;
}

namespace {

int confirme(ConfirmacaoValorFechamento& logica, const char* nome, Valor& confirmado) {
    confirmado = Valor();
    TfrmConfirmacaoValorFechamento tela(logica);
    operador().exibaModal(tela, QLatin1String(nome));
    if (!logica.fechado()) logica.Cancelar();
    confirmado = logica.confirmado();
    return logica.resultado();
}

}  // namespace

int ConfirmeValorEmMaos(Valor esperado, Valor& confirmado, Valor outrasFormas) {
    ConfirmacaoValorFechamento logica(ConfirmacaoValorFechamento::Tipo::ValorEmMaos, esperado, outrasFormas);
    return confirme(logica, TfrmConfirmacaoValorFechamento::NomeValorEmMaos, confirmado);
}

int ConfirmeTrocoFinal(Valor& confirmado) {
    ConfirmacaoValorFechamento logica(ConfirmacaoValorFechamento::Tipo::TrocoFinal);
    return confirme(logica, TfrmConfirmacaoValorFechamento::NomeTrocoFinal, confirmado);
}
