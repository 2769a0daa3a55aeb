// The rules of the authority's technical notes that the till applies itself, so that a product
// or a coupon the authority would reject never reaches the queue.
#include "dfe/nfce/documento_nfce.h"

#include <QStringList>

namespace {

bool naListaNFCe(const char* lista, const QString& valor) {
    return QString::fromLatin1(lista).contains(u'|' + valor + u'|');
}

QString tresDigitosNFCe(int32_t codigo) { return QString::number(codigo).rightJustified(3, u'0'); }

bool repetidoNFCe(const QString& digitos) {
    return !digitos.isEmpty() && digitos.count(digitos.at(0)) == digitos.size();
}

const char* const CFOPsCombustivel =
    "|1651|1652|1653|1658|1659|1660|1661|1662|1663|1664|2651|2652|2653|2658|2659|2660|2661|2662|2663|2664|"
    "3651|3652|3653|5651|5652|5653|5654|5655|5656|5657|5658|5659|5660|5661|5662|5663|5664|5665|5666|5667|"
    "6651|6652|6653|6654|6655|6656|6657|6658|6659|6660|6661|6662|6663|6664|6665|6666|6667|7651|7654|7667|";
const char* const CodigosST = "|010|030|060|070|090|201|202|203|500|900|";
const char* const CFOPsNFCe = "|5101|5102|5103|5104|5115|5405|5656|5667|5933|";
const char* const CFOPsVenda = "|5101|5102|5103|5104|5115|";
const char* const CFOPsST = "|5405|5656|5667|";

QString tipoNoCadastro(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("PRODUTO");
    case 1: return QStringLiteral("COMBUSTÍVEL");
    default: return {};
    }
}

}  // namespace

QString NFCe_ValideItem(const ItemNFCe& item, const RegrasItemNFCe& regras) {
    if (regras.tipoDFe != 0 && regras.tipoDFe != 1 && regras.tipoDFe != 2) return {};
    const QString cfop = QString::number(item.CFOP);
    const QString codigo = tresDigitosNFCe(item.CST);
    const QString anp = QString::number(item.CodigoANP).rightJustified(9, u'0');

    if (naListaNFCe(CFOPsCombustivel, cfop) && item.CodigoANP == 0)
        return QStringLiteral("Rejeição (660): CFOP (%1) de Combustível e não informado grupo de combustível\rREGRA DE "
                              "VALIDAÇÃO NT2016/002\r")
                   .arg(cfop) +
               QStringLiteral("Informe um código ANP válido no cadastro do ") + tipoNoCadastro(item.TipoProduto) + u' ' +
               u'"' + item.Descricao + QStringLiteral("\".");
    if (item.TipoProduto != 2) {
        if (item.CodigoANP > 0) {
            if (repetidoNFCe(anp))
                return QStringLiteral("Rejeição (761): Código de produto ANP (%1) inexistente\rREGRA DE VALIDAÇÃO "
                                      "NT2016/003\r")
                           .arg(anp) +
                       QStringLiteral("Código do Produto da ANP inexistente na tabela de codificação de produtos do "
                                      "Sistema de Informações de Movimentação de Produtos (SIMP), disponibilizada pela "
                                      "ANP, para uso na NF-e.");
            if (item.DescricaoANP.trimmed().isEmpty())
                return QStringLiteral("A partir da NFe 4.0 a descrição do ANP do combustível/produto é exigida.\r\rEntre "
                                      "em contato com a Pemu Sistemas para verificar se a versão do sistema Gerencial "
                                      "está devidamente atualizada.");
            if (item.CodigoANP == 210203001 &&
                (item.PercentualGLP <= Valor() || item.PercentualGNn <= Valor() || item.PercentualGNi <= Valor() ||
                 item.ValorPartidaGLP <= Valor()))
                return QStringLiteral("A partir da NFe 4.0 produtos com código ANP \"210203001\" exigem a informação do "
                                      "\"Percentual do GLP derivado do petróleo no produto GLP\".\r\rEntre em contato "
                                      "com a Pemu Sistemas para verificar se a versão do sistema Gerencial está "
                                      "devidamente atualizada.");
        } else if (item.TipoProduto == 1) {
            return QStringLiteral("Rejeição (761): Código de produto ANP (0) inexistente\rREGRA DE VALIDAÇÃO "
                                  "NT2016/003\r") +
                   QStringLiteral("Código do Produto da ANP inexistente na tabela de codificação de produtos do Sistema "
                                  "de Informações de Movimentação de Produtos (SIMP), disponibilizada pela ANP, para uso "
                                  "na NF-e.");
        }
        const QString ncm = QString::number(item.NCM);
        if (item.NCM <= 0 || ncm.size() < 7 || (ncm.size() == 8 && repetidoNFCe(ncm)))
            return QStringLiteral("Rejeição (778): Informado NCM (%1) inexistente\rREGRA DE VALIDAÇÃO NT2016/002\r")
                       .arg(ncm) +
                   QStringLiteral("NCM inexistente na tabela de NCM publicada pelo Ministério do Desenvolvimento, "
                                  "Indústria e Comércio Exterior - MDIC");
    }
    if (naListaNFCe(CodigosST, codigo)) {
        const QString primeira =
            QStringLiteral("Rejeição (806): Operação com ICMS-ST (%1) sem informação do CEST\rREGRA DE VALIDAÇÃO "
                           "NT2016/003\r")
                .arg(codigo);
        const QString cest = item.CEST.trimmed();
        if (cest.isEmpty() || cest.toLongLong() == 0)
            return primeira + QStringLiteral("Operação com ICMS-ST sem informação do campo CEST quando CST ou CSOSN 010, "
                                             "030, 060, 070, 090, 201, 202, 203, 500 ou 900");
        const QString cest7 = cest.rightJustified(7, u'0');
        if (repetidoNFCe(cest7))
            return primeira + QStringLiteral("CEST (") + cest7 +
                   QStringLiteral(") inválido para operação com ICMS-ST quando CST ou CSOSN 010, 030, 060, 070, 090, "
                                  "201, 202, 203, 500 ou 900");
    }
    if (item.CodigoBeneficioFiscal.trimmed().isEmpty()) {
        QString lista;
        if (regras.UF == QLatin1String("PR") && naListaNFCe("|020|030|040|041|050|051|070|", codigo))
            lista = QStringLiteral("\"20, 30, 40, 41, 50, 51, 70\"");
        else if (regras.UF == QLatin1String("RJ") && naListaNFCe("|020|030|040|051|070|", codigo))
            lista = QStringLiteral("\"20, 30, 40, 51, 70\"");
        else if (regras.UF == QLatin1String("RS") && naListaNFCe("|010|020|030|040|041|050|051|070|", codigo))
            lista = QStringLiteral("\"10, 20, 30, 40, 41, 50, 51, 70\"");
        if (!lista.isEmpty())
            return QStringLiteral("Rejeição (930): CST com benefício fiscal e não informado o código de benefício "
                                  "fiscal\rREGRA DE VALIDAÇÃO NT2019/001\r") +
                   QStringLiteral("Para os CST's ") + lista + QStringLiteral(" é obrigatório informar o Código do "
                                                                             "benefício fiscal") +
                   item.Descricao;
    }
    if (regras.tipoDFe != 2) return {};
    if (!naListaNFCe(CFOPsNFCe, cfop))
        return QStringLiteral("Rejeição (725): Item com CFOP (%1) inválido\rREGRA DE VALIDAÇÃO NT2016/002\r").arg(cfop) +
               QStringLiteral("Item com CFOP inválido, somente são aceitos 5.101, 5.102, 5.103, 5.104, 5.115, 5.405, "
                              "5.656, 5.667, 5.933");
    const QString p386 =
        QStringLiteral("Rejeição (386): CFOP (%1) não permitido para o CSOSN (%2) informado\rREGRA DE VALIDAÇÃO "
                       "NT2016/002\r")
            .arg(cfop, codigo);
    if (naListaNFCe("|102|103|300|400|900|", codigo) && !naListaNFCe(CFOPsVenda, cfop))
        return p386 + QStringLiteral("Item com CSOSN 102, 103, 300, 400 ou 900 não permitido para CFOP diferente de "
                                     "5.101, 5.102, 5.103, 5.104 ou 5.115");
    if (codigo == QLatin1String("500") && !naListaNFCe(CFOPsST, cfop))
        return p386 + QStringLiteral("Item com CSOSN 500 (ICMS cobrado anteriormente) não permitido para CFOP diferente "
                                     "de 5.405, 5.656 ou 5.667");
    const QString p382 =
        QStringLiteral("Rejeição (382): CFOP (%1) não permitido para o CST (%2) informado\rREGRA DE VALIDAÇÃO "
                       "NT2016/002\r");
    if (naListaNFCe("|000|020|040|041|090|", codigo) && !naListaNFCe(CFOPsVenda, cfop))
        return p382.arg(cfop, codigo) + QStringLiteral("Item com CST 00, 20, 40, 41 ou 90 não permitido para CFOP "
                                                       "diferente de 5.101, 5.102, 5.103, 5.104 ou 5.115");
    if (codigo == QLatin1String("060") && !naListaNFCe(CFOPsST, cfop))
        return p382.arg(cfop, QStringLiteral("060")) +
               QStringLiteral("Item com CST 60 (ICMS cobrado anteriormente por ST) não permitido para CFOP diferente "
                              "de 5.405, 5.656 ou 5.667");
    if (regras.RegimeTributario == 3) {
        if (naListaNFCe("|000|020|040|041|060|090|", codigo)) return {};
        return QStringLiteral("Rejeição (766): Item com CST (%1) indevido\rREGRA DE VALIDAÇÃO NT2016/002\r").arg(codigo) +
               QStringLiteral("Item com CST diferente de 000, 020, 040, 041, 060 ou 090");
    }
    if (naListaNFCe("|102|103|300|400|500|900|", codigo)) return {};
    return QStringLiteral("Rejeição (383): Item com CSOSN (%1) indevido\rREGRA DE VALIDAÇÃO NT2016/002\r").arg(codigo) +
           QStringLiteral("Item com CSOSN diferente de 102, 103, 300, 400, 500 ou 900");
}

QString NFCe_ValideCupom(const CupomNFCe& cupom, bool semValidacao) {
    if (semValidacao) return {};
    if (cupom.Itens.isEmpty())
        return QStringLiteral("Falha ao retornar os dados do cupom.\rEntre em contato com a Pemu Sistemas para maiores "
                              "esclarecimentos.");
    Valor soma;
    for (const ItemNFCe& item : cupom.Itens)
        if (!item.Cancelado && item.TipoItem != 4) soma += item.Total;
    if (soma != cupom.Total)
        return QStringLiteral("Rejeição (610): Total da NF difere do somatório dos Valores compõe o valor total da "
                              "NF\rREGRA DE VALIDAÇÃO NT2011/005\r\rEntre em contato com a Pemu Sistemas para maiores "
                              "esclarecimentos.");
    const QString codigo = QString::number(cupom.Chave).rightJustified(8, u'0').right(8);
    bool proibido = repetidoNFCe(codigo);
    // The ten runs of eight ascending digits, the digit after 9 being 0.
    for (int inicio = 0; inicio < 10 && !proibido; ++inicio) {
        QString sequencia;
        for (int i = 0; i < 8; ++i) sequencia += QChar(u'0' + (inicio + i) % 10);
        proibido = codigo == sequencia;
    }
    if (proibido)
        return QStringLiteral("Rejeição (897): Código numérico (%1) em formato inválido\rREGRA DE VALIDAÇÃO "
                              "NT2019/001\r\rPara a correção, refaça a venda ou entre em contato com a Pemu Sistemas "
                              "para maiores esclarecimentos.")
            .arg(codigo);
    return {};
}
