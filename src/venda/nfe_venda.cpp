#include "venda/nfe_venda.h"

#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "common/valores.h"
#include "venda/fechamento_venda.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "dfe/formularios/frmvendas_emissaonfe.h"
#include "dfe/nfe/aliquotas_icms_uf.h"
#include "dfe/nfe/danfe_nfe.h"
#include "dfe/nfe/emissao_nfe.h"
#include "sales/documento_venda.h"
#include "sales/tela_vendas.h"

#include <QDir>

#include <memory>

namespace {

struct EmissaoNFeDaVenda {
    DocumentoDaVendaDFe documento;
    ResultadoEmissaoNFe resultado;
};

}  // namespace

void InstaleEtapasNFeDaVenda(TelaVendas& tela, EtapasFechamento& e) {
    auto venda = std::make_shared<EmissaoNFeDaVenda>();
    // A sale to another state takes that state's rates into the items on the screen too.
    atualizacaoAliquotaItensDocumento() = [](int tipo, Valor aliquota, Valor codigoBarras) {
        if (TelaVendas* aberta = telaVendas()) aberta->documento().BUFFER_AltereAliquota(uint16_t(tipo), aliquota, codigoBarras);
    };
    e.documentoEletronico = [&tela, venda](int32_t temporario) {
        *venda = EmissaoNFeDaVenda();
        const int32_t numero = ReturnNumeroUltimaNFe(SerieNFeDaVenda) + 1;
        tela.mostreCupomNumero(IntToStrZeros(8, numero));
        const EmissorNFe emissor = [temporario, venda](const TextosEmissaoNFe& textos, QString& chave, QString& xml,
                                                       QString&) {
            const PedidoXMLDFe pedido = NFe_PedidoDaEmissao(textos, SerieNFeDaVenda);
            // The queue tells the operator why a document did not come.
            venda->documento = DFe_EmitaDocumentoDaVenda(temporario, false, &pedido);
            if (!venda->documento.emitido) return false;
            chave = venda->documento.chave;
            xml = venda->documento.xml;
            return true;
        };
        const int r =
            TfrmVendas_EmissaoNFe::ExibaEmissao(numero, SerieNFeDaVenda, tela.documento(), emissor, venda->resultado);
        // A form given up before anything was asked of the queue has no outcome to tell.
        if (r == 1 || venda->documento.id != 0) tela.AviseUsuario(DFe_DesfechoDaVenda(TipoDFe::NFe, venda->documento));
        using Desfecho = DocumentoEletronicoVenda::Desfecho;
        DocumentoEletronicoVenda d;
        d.desfecho = r == 1 ? Desfecho::Emitido : venda->documento.denegado ? Desfecho::Denegado : Desfecho::NaoEmitido;
        d.id = venda->documento.id;
        d.status = venda->documento.status;
        d.numero = venda->documento.numero;
        if (r == 1) {
            const ResultadoEmissaoNFe& res = venda->resultado;
            tela.AssumaDestinatarioNFe(res.clienteEscolhido, res.cliente, res.destinatario.Nome,
                                       res.destinatario.CpfCnpj, res.destinatario.IE);
        }
        return d;
    };
    e.confirmeDocumentoEletronico = [venda](int32_t chave, const DocumentoEletronicoVenda&) {
        if (!DFe_ConfirmeDocumentoDaVenda(chave, venda->documento)) return false;
        if (!venda->documento.emitido) return true;
        GuardeNFeDaVenda(chave, venda->documento.numero, venda->resultado.chave, venda->resultado.xml);
        return true;
    };
    e.desistaDocumentoEletronico = [](const DocumentoEletronicoVenda&) { NFeNFCe_EmProcessamento_NaoConfirmacao(false); };
    e.comprovanteDocumentoEletronico = [venda](const DocumentoEletronicoVenda&) {
        // A store finished after a stop has no XML in hand: its DANFE comes from the reprint.
        GereDANFENFeDaVenda(venda->resultado.chave, venda->resultado.xml);
    };
}

void GuardeNFeDaVenda(int32_t cupom, int32_t numero, const QString& chave, const QString& xml) {
    const QString arquivo = ReturnArquivoNFe(cupom, numero);
    QDir().mkpath(NFe_PastaNFe());
    GraveArquivoTexto(arquivo + QStringLiteral(".CHA"), chave);
    SalveArquivoUTF8(arquivo + QStringLiteral(".XML"), xml);
    GraveNumeroUltimaNFe(numero, SerieNFeDaVenda);
}

void GereDANFENFeDaVenda(const QString& chave, const QString& xml) {
    if (xml.isEmpty()) return;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Aguarde enquanto o DANFE é gerado..."));
    NFe_GereDANFEPDF(chave, xml);
    m.ProcessandoFechar();
}
