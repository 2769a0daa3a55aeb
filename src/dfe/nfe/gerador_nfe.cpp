#include "dfe/nfe/gerador_nfe.h"

#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfce/gerador_nfce.h"

bool NFe_GereXML(const PedidoXMLDFe& pedido, QString& xml, QString& chave, QString& erro) {
    xml.clear();
    chave.clear();
    erro.clear();
    CupomNFCe cupom;
    if (!NFCe_LeiaCupom(pedido, cupom)) {
        erro = QStringLiteral("Falha ao retornar os dados do cupom.\rEntre em contato com a Pemu Sistemas para maiores "
                              "esclarecimentos.");
        return false;
    }
    const ConfiguracaoDFe& config = configDFe();
    cupom.Modelo = 55;
    cupom.Ambiente = config.NFeAmbiente;
    if (config.NFeRegimeTributario > 0) cupom.Emitente.RegimeTributario = config.NFeRegimeTributario;
    return NFCe_GereXMLCupom(cupom, xml, chave, erro);
}
