// The unit-price field, the panel of the issued electronic document and the small helpers of
// the screen around the item.
#include "sales/tela_vendas.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/valores.h"
#include "sales/paineis_item.h"

void TelaVendas::VendaFinalExit() {
    QString preco = texto(CampoVenda::VendaFinal);
    if (!::VendaFinalExit(preco, DecimaisPreco(TipoBico_))) {
        TfrmMyTimerDialog::MostreInformacao(QString::fromUtf8(MensagemPrecoInvalido));
        return;
    }
    definaTexto(CampoVenda::VendaFinal, preco);
}

void TelaVendas::VendaFinalKeyPress(QChar& tecla) {
    if (tecla == u'\r') {
        tecla = QChar();
        SelecioneProximoCampo();
        return;
    }
    if ((tecla == u'V' || tecla == u'v') && campo(CampoVenda::VendedorITEM).visivel) {
        tecla = QChar();
        focalize(CampoVenda::VendedorITEM);
        selecione(CampoVenda::VendedorITEM);
        return;
    }
    // A price: digits and one decimal comma, no sign.
    if (!tecla.isDigit() && tecla != u',' && tecla != u'\b') tecla = QChar();
    if (tecla == u',' && texto(CampoVenda::VendaFinal).contains(u',') && !campo(CampoVenda::VendaFinal).selecionado)
        tecla = QChar();
}

void TelaVendas::VendaFinalChange() {
    definaTexto(CampoVenda::Total, ::VendaFinalChange(texto(CampoVenda::Qde), texto(CampoVenda::VendaFinal),
                                                      DecimaisPreco(TipoBico_)));
}

void TelaVendas::SelecioneProximoCampo() {
    static const CampoVenda ordem[] = {CampoVenda::Cod, CampoVenda::Desc, CampoVenda::VendaFinal, CampoVenda::Qde,
                                       CampoVenda::Total, CampoVenda::VendedorITEM};
    constexpr int n = int(std::size(ordem));
    int atual = -1;
    for (int i = 0; i < n; ++i)
        if (ordem[i] == foco_) atual = i;
    for (int passo = 1; passo <= n; ++passo) {
        const CampoVenda c = ordem[(atual + passo + n) % n];
        const EdicaoVenda& e = campo(c);
        if (e.habilitado && e.visivel && !e.somenteLeitura) {
            focalize(c);
            return;
        }
    }
}

bool TelaVendas::ExisteDescontoAcrescimoItem() const { return ::ExisteDescontoAcrescimoItem(lista_); }

void TelaVendas::ExibaInfoDFe(const QString& idSolicitacao, const RegCupom& cabecalho) {
    infoDFe_ = InfoDFe();
    infoDFe_.idSolicitacao = idSolicitacao;
    infoDFe_.numeroDoc = IntToStrZeros(8, cabecalho.leia<"NUMERO_COO">());
    infoDFe_.valor = ValorToTextoMilhar(2, cabecalho.leia<"TOTAL">());
    infoDFe_.visivel = true;
    if (aoExibirInfoDFe) aoExibirInfoDFe(idSolicitacao);
    mudou();
}

void TelaVendas::OculteInfoDFe() {
    if (!infoDFe_.visivel) return;
    infoDFe_.visivel = false;
    mudou();
}
