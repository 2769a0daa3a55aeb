#include "payment/desconto_acrescimo.h"

#include "common/config_ini.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "payment/desconto_fechamento.h"
#include "payment/frmdesconto_acrescimo.h"

namespace {

const Valor CemDescAcres = Valor::deInteiro(100);

QString nomeTipo(DescontoAcrescimoVenda::Tipo t) {
    return t == DescontoAcrescimoVenda::Tipo::Desconto ? QStringLiteral("desconto") : QStringLiteral("acréscimo");
}

}  // namespace

DescontoAcrescimoVenda::DescontoAcrescimoVenda(Valor subTotal, Valor margemDesconto, Valor margemAcrescimo)
    : subTotal_(subTotal),
      margemDesconto_(margemDesconto.bruto() > 0 ? margemDesconto : Valor::deInteiro(10)),
      margemAcrescimo_(margemAcrescimo) {
    recalcule();
}

void DescontoAcrescimoVenda::defina(Tipo tipo) {
    tipo_ = tipo;
    recalcule();
}

// Money typed is read to the cent, as the printer takes it.
Valor DescontoAcrescimoVenda::valorDigitado() const { return TextoToValor(valor_.trimmed()); }

void DescontoAcrescimoVenda::recalcule() {
    const Valor v = valorDigitado();
    total_ = ValorToTextoMilhar(2, tipo_ == Tipo::Acrescimo ? subTotal_ + v : subTotal_ - v);
}

void DescontoAcrescimoVenda::digiteValor(const QString& texto) {
    selecionado_ = false;
    valor_ = texto;
    if (texto.contains('%')) {
        const Valor v = LeiaDescontoDigitado(texto, subTotal_);
        valor_ = v.bruto() > 0 ? ValorToTextoMilhar(2, v) : QString();
        selecionado_ = !valor_.isEmpty();
    }
    recalcule();
}

void DescontoAcrescimoVenda::ValorExit() {
    valor_ = ValorToTextoMilhar(2, valorDigitado());
    recalcule();
}

QString DescontoAcrescimoVenda::Recusa(Valor v) const {
    if (v.bruto() < 0) return "Não é possível dar um " + nomeTipo(tipo_) + " com valor negativo!";
    if (tipo_ == Tipo::Desconto && v >= subTotal_)
        return QStringLiteral("Não é possível dar um desconto com valor superior ou igual ao total da venda!");
    if (tipo_ == Tipo::Acrescimo && v >= subTotal_)
        return QStringLiteral("Não é possível dar um acréscimo com valor superior ou igual 100% do valor total da venda!");
    const Valor margem = tipo_ == Tipo::Acrescimo ? margemAcrescimo_ : margemDesconto_;
    const Valor maximo = ArredondeValor(2, subTotal_.vezes(margem).divididoPor(CemDescAcres));
    if (v > maximo)
        return "ATENÇÃO\rValor do " + nomeTipo(tipo_) + (tipo_ == Tipo::Acrescimo ? " registrado" : " concedido") +
               " ultrapassa a margem \rmáxima permitida de " + QString::number(margem.parteInteira()) + "% (R$" +
               ValorToTexto(maximo) + ").";
    return {};
}

bool DescontoAcrescimoVenda::Registre() {
    if (fechado_) return false;
    const Valor v = valorDigitado();
    const QString recusa = Recusa(v);
    if (!recusa.isEmpty()) {
        MostreMensagem(recusa);
        selecionado_ = true;
        return false;
    }
    if (!v.zero() && autorize && !autorize(" Senha para " + nomeTipo(tipo_))) {
        fechado_ = true;
        return false;
    }
    resultado_ = tipo_ == Tipo::Acrescimo ? v : -v;
    fechado_ = confirmado_ = true;
    return true;
}

void DescontoAcrescimoVenda::Esc() { fechado_ = true; }

bool PecaDescontoAcrescimo(Valor subTotal, Valor& descontoAcrescimo) {
    descontoAcrescimo = Valor();
    DescontoAcrescimoVenda logica(subTotal);
    QStringList ini;
    CarregueINI(ArquivoConfigINI(), ini);
    if (LeiaINI(QStringLiteral("Sistema - Opcoes de Acessibilidade"), QStringLiteral("PedirSenhaParaLancarDescontoEAcrescimo"),
                ini) != QLatin1String("N"))
        logica.autorize = [](const QString& titulo) { return TfrmSenha_Func::PecaAcessoOpcao(titulo, 6) > 0; };
    TfrmVendas_DescAcresc tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_DescAcresc::Nome));
    if (!logica.confirmado()) return false;
    descontoAcrescimo = logica.descontoAcrescimo();
    return true;
}
