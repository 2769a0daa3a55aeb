// The special modes of the sales screen: the customer-account mode (sales onto consumption tabs),
// the série D and NF-e registration of documents written outside the till, and the mark of an
// electronic-document till. Each switches off what the mode cannot use and marks the screen.
#include "sales/tela_vendas.h"

#include "printers/dfe_tipos.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/opn.h"
#include "customers/fichas/travas_fichas.h"
#include "sales/avisos_paf.h"
#include "printers/dfe_tipos.h"
#include "sales/config_vendas.h"

void TelaVendas::AtiveModoPREVenda() {
    EstadoMain& e = frmMain();
    if (!e.BDServerConectado) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
            "ATENÇÃO\r\rConexão com o banco de dados \"PEMUPDV_SERVER\" INATIVA! Função INDISPONÍVEL!"));
        return;
    }
    DesbloqueieFichasDoPDV();
    if (e.ModoPVComanda && paineisModo_.pnPREVENDA) {
        TfrmMyTimerDialog::MostreAtencao(
            QStringLiteral("ATENÇÃO\rSistema sendo executado em modo CONTA-CLIENTE. Funções de venda INDISPONÍVEIS!"));
        return;
    }
    ModoPREVenda = true;
    buffer_.definaKitsComoItens(true);
    ConfigVendas& cfg = configVendas();
    cfg.VendedorNoCampoCodigo = true;
    cfg.ExigirIdentificacaoOperador = false;
    cfg.ExigirVendedorPorItem = false;
    cfg.QEVO_Ativa = false;
    timerIdentificacaoOperador_ = false;
    paineisModo_.pnPREVENDA = true;
    pnTreinamento_ = QStringLiteral("MODO CONTA-CLIENTE");
    pnTreinamentoVisivel_ = true;
    e.PortaECF = 0;
    if (aoAplicarTema) aoAplicarTema(0);
    // A till that is not a pre-sale terminal sells onto the tab screen.
    if (!e.ModoPVComanda && servicosVendas().FichasConsumo) servicosVendas().FichasConsumo();
    paineisModo_.menuFiscal = false;
    paineisModo_.impostos = false;
    mudou();
}

namespace {

// The document on the screen is dropped: the contingency registers documents written elsewhere.
void limpeDocumentoContingencia(DocumentoVenda& buffer) {
    OPN_DeleteCupom(&buffer);
    OPN_DeleteCupomProdutos(&buffer);
    OPN_DeleteCodigosQEVO();
}

}  // namespace

void TelaVendas::AtiveModoSerieD() {
    if (!ModoSerieD) return;
    pnTreinamento_ = QStringLiteral("REGISTRO DE NOTAS SÉRIE D");
    pnTreinamentoVisivel_ = true;
    PDV_StatusMSG_ = QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NOTA FISCAL SÉRIE D");
    frmMain().PortaECF = 0;
    if (aoAplicarTema) aoAplicarTema(99);
    limpeDocumentoContingencia(buffer_);
    paineisModo_.pnModoSerieD = true;
    mudou();
    TfrmInfo_SistemaEmModoSerieD::ExibaAviso();
}

void TelaVendas::AtiveModoNFe() {
    if (!ModoNFe) return;
    pnTreinamento_ = QStringLiteral("REGISTRO DE NFe");
    pnTreinamentoVisivel_ = true;
    PDV_StatusMSG_ = QStringLiteral("SISTEMA EM MODO CONTINGÊNCIA\rREGISTRO DE NF-ELETRÔNICA");
    frmMain().PortaECF = 0;
    if (aoAplicarTema) aoAplicarTema(99);
    // An electronic-document till issues the NF-e itself: its open sale is one of these.
    if (!frmMain().ModoDFe()) limpeDocumentoContingencia(buffer_);
    paineisModo_.pnModoSerieD = true;
    paineisModo_.lInfo_EmitaNotaSerieD = QStringLiteral("EMISSÃO DE NOTA FISCAL ELETRÔNICA");
    mudou();
}

void TelaVendas::AssumaNotaSerieD(int32_t numero, int32_t dia, const QString& codVendedor, bool clienteRegistrado,
                                  const RegCliente& cliente, const QString& nome, const QString& documento,
                                  const QString& placa, const QString& odometro) {
    NumeroSerieD = numero;
    DiaMovimentoSerieD = dia;
    CupomNumero_ = IntToStrZeros(8, numero);
    if (!codVendedor.trimmed().isEmpty()) definaTexto(CampoVenda::CodVendedor, codVendedor);
    ClienteSelected = clienteRegistrado;
    ClienteVenda = clienteRegistrado ? cliente : RegCliente();
    ClienteSelecionado = clienteRegistrado ? QStringLiteral("CLIENTE: ") + nome : QString();
    definaCamposCliente(nome, documento, placa, odometro, IE(), Info());
}

int TelaVendas::tipoDFeVenda() const { return ModoNFe && frmMain().ModoDFe() ? int(tdNFe) : frmMain().TipoDFe; }

void TelaVendas::AssumaDestinatarioNFe(bool identificado, const RegCliente& cliente, const QString& nome,
                                       const QString& documento, const QString& ie) {
    ClienteSelected = identificado;
    ClienteVenda = identificado ? cliente : RegCliente();
    definaTexto(CampoVenda::Cliente, nome);
    definaTexto(CampoVenda::CNPJ, documento);
    definaTexto(CampoVenda::Placa, QString());
    definaTexto(CampoVenda::Odometro, QString());
    definaTexto(CampoVenda::IE, ie);
    definaTexto(CampoVenda::Info, QString());
    mudou();
}

void TelaVendas::AtiveModoDFe() {
    const EstadoMain& e = frmMain();
    if (!e.ModoDFe()) return;
    ModoDFe = true;
    pnTreinamento_ = e.TipoDFe == 1 ? QStringLiteral("SAT") : QStringLiteral("NFCe");
    pnTreinamentoVisivel_ = true;
    // The open document stays: a document a crash left open here may carry an issued
    // electronic document, which the recovery finishes.
    mudou();
}
