#include "payment/config_pagamento.h"

#include "common/config_ini.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"

ConfigPagamento& configPagamento() {
    static ConfigPagamento c;
    return c;
}

void CarregueConfigPagamento(const QStringList& config) {
    ConfigPagamento& c = configPagamento();
    const QString vendas = QString::fromLatin1(SecaoConfigVendas);
    const auto chave = [&](const char* nome) { return LeiaINI(vendas, QString::fromUtf8(nome), config) == u"S"; };
    const int formas = TextoToInteiro(LeiaINI(vendas, QStringLiteral("QdeFormasPgtoAceitas"), config));
    c.QdeFormasPgtoAceitas = formas >= 1 && formas <= 4 ? formas : 4;
    c.PermitirMudancaDataDeposito = chave("PermitirMudancaDataDeposito");
    c.CadastrarCheques = chave("CadastrarCheques");
    c.ExigirIdentificacaoVendedor = chave("ExigirIdentificacaoVendedor");
    c.DispensarIdentificacaoSoCombustiveis = chave("Dispensar identificacao quando houver apenas venda de combustiveis");
    c.RegistrarResponsavelComoVendedor = chave("Registrar responsavel do caixa como vendedor padrao");
    c.ObrigarValeClienteIdentificado =
        chave("OBRIGAR o fechamento do cupom fiscal como VALE SEMPRE que o cliente for identificado?");
    c.SenhaEmissaoVale = chave("Solicitar senha de acesso do funcionario para emissao de vale");
    c.PrecoEspecialCorrentistaSoAPrazo =
        chave("Venda com preco especial para clientes correntistas so podem ser finalizadas como NOTA A PRAZO");
    c.ImprimirInformacoesChequeNoCF = chave("RecebimentoCheque_ImprimirInformacoesDoChequeNoCF");
    c.ReceberApenasChequesConsultados = chave("RecebimentoCheque_ReceberApenasChequesConsultados");
    c.SemComprovanteFatura = LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"),
                                     QStringLiteral("Desabilitar a impressao do comprovante de recebimento de fatura"), config) == u"S";
    c.GavetaLigadaECF = LeiaINI(QString::fromLatin1(SecaoConfigECF), QStringLiteral("Gaveta ligada ao ECF"), config) == u"S";
}
