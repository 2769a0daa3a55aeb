#include "dfe/nfe/gerador_nfe.h"

#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfce/gerador_nfce.h"
#include "dfe/nfe/aliquotas_icms_uf.h"

namespace {

// The recipient the operator named at the till, from the lines of its request text.
void destinatarioDoPedidoNFe(const QString& texto, CupomNFCe& cupom) {
    const QStringList l = texto.split(u'\r');
    DestinatarioNFCe d;
    d.Nome = l.value(0).trimmed();
    d.Documento = l.value(1).trimmed();
    const QString ie = l.value(2).trimmed();
    if (ie.toLongLong() > 0) d.IE = ie;
    d.Logradouro = l.value(3).trimmed();
    d.Numero = l.value(4).trimmed();
    d.Complemento = l.value(5).trimmed();
    d.Bairro = l.value(6).trimmed();
    if (l.value(7).trimmed().toInt() > 0) d.CodigoMunicipio = l.value(7).trimmed();
    d.Municipio = l.value(8).trimmed();
    d.UF = l.value(9).trimmed().toUpper();
    d.CEP = l.value(10).trimmed();
    cupom.Destinatario = d;
    cupom.Interestadual = !d.UF.isEmpty() && d.UF != cupom.Emitente.UF;
}

}  // namespace

void NFe_ApliquePedidoVenda(const PedidoXMLDFe& pedido, CupomNFCe& cupom) {
    if (pedido.serie > 0) cupom.Serie = pedido.serie;
    if (!pedido.destinatario.isEmpty()) destinatarioDoPedidoNFe(pedido.destinatario, cupom);
    if (!pedido.naturezaOperacao.trimmed().isEmpty()) cupom.NaturezaOperacao = pedido.naturezaOperacao.trimmed();
    if (pedido.cfop > 0)
        for (ItemNFCe& item : cupom.Itens) item.CFOP = pedido.cfop;
}

bool NFe_GereXML(const PedidoXMLDFe& pedido, QString& xml, QString& chave, QString& erro) {
    xml.clear();
    chave.clear();
    erro.clear();
    CupomNFCe cupom;
    const auto carregue = [&] {
        if (!NFCe_LeiaCupom(pedido, cupom)) return false;
        const ConfiguracaoDFe& config = configDFe();
        cupom.Modelo = 55;
        cupom.Ambiente = config.NFeAmbiente;
        if (config.NFeRegimeTributario > 0) cupom.Emitente.RegimeTributario = config.NFeRegimeTributario;
        NFe_ApliquePedidoVenda(pedido, cupom);
        return true;
    };
    if (!carregue()) {
        erro = QStringLiteral("Falha ao retornar os dados do cupom.\rEntre em contato com a Pemu Sistemas para maiores "
                              "esclarecimentos.");
        return false;
    }
    // A sale to another state takes that state's rates into its items, then is read again.
    if (cupom.Interestadual && pedido.cupom > 0 &&
        (!DFe_AjusteAliquotasICMSDaUF(pedido.cupom, cupom.Destinatario.UF) || !carregue()))
        return false;
    return NFCe_GereXMLCupom(cupom, xml, chave, erro);
}
