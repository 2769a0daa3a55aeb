#include "app/estacao_demo.h"

#include "cash/demo_caixas.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "data/automacao/esquema_automacao.h"
#include "data/conexao.h"
#include "payment/demo_pagamento.h"
#include "payment/tef/configuracao_tef.h"
#include "printers/ecf_demo.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/employees/demo_funcionarios.h"
#include "pumps/demo_abastecimentos.h"
#include "sales/demo_vendas.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool crieArquivoSeFaltar(const QString& arquivo, const QStringList& linhas) {
    return QFile::exists(arquivo) || anexeLinhas(arquivo, linhas);
}

// A setting the station lacks gets its demo value; one already there stays as it is.
bool completeConfig(const QString& arquivo, const char* secao, const char* chave, const char* valor) {
    QStringList config;
    if (!CarregueINI(arquivo, config)) return false;
    if (!LeiaINI(QString::fromLatin1(secao), QString::fromLatin1(chave), config).isEmpty()) return true;
    return GraveChaveINI(arquivo, QString::fromLatin1(secao), QString::fromLatin1(chave), QString::fromLatin1(valor));
}

// An empty database that the till's start-up fills with its tables.
bool crieBancoSeFaltar(const QString& arquivo) {
    if (QFile::exists(arquivo)) return true;
    Conexao conexao;
    conexao.BancoDados = arquivo;
    return conexao.crieBanco() && conexao.desconecte();
}

// Folders, settings and the two databases of the station.
bool crieEstacao(const QString& pasta) {
    for (const char* sub : {"DATA", "DATA/PDV", "DATA/BD", "LOG/PDV"})
        if (!QDir().mkpath(caminho(pasta, sub))) return false;
    // The station is its own server: the server database lies beside the local one and both are
    // opened by the engine inside the till.
    const QString pastaBD = comBarra(QDir(caminho(pasta, "DATA/BD")).absolutePath());
    const QString config = caminho(pasta, "CONFIG.INI");
    return crieArquivoSeFaltar(config, {"[Impressora Fiscal - Configuracoes]", "Porta=0", "Numero do ECF=1"}) &&
           // No pump automation until the station has one to talk to.
           completeConfig(config, "Modulo Leitura das Bombas - Configuracoes", "QEVO_Ativa", "N") &&
           crieArquivoSeFaltar(caminho(pasta, "DATA/BDCONFIG.SET"), {"SERVER.PATH=" + pastaBD}) &&
           crieBancoSeFaltar(pastaBD + "PEMUPDV.FDB") && crieBancoSeFaltar(pastaBD + "PEMUPDV_SERVER.FDB") &&
           CrieAutomacaoDemo(pasta) && GraveConfiguracaoECFDemo(pasta) &&
           CrieCadastrosDemo(pasta) && CrieCaixasDemo(pasta) &&
           GraveConfiguracaoTEFDemo(pasta);
}

}  // namespace

bool CrieEstacaoDemo(const QString& pasta) {
    // The station itself, then each area's own demo data: one call per area.
    OperadorDemo operador;
    if (!crieEstacao(pasta) || !CrieFuncionariosDemo(pasta, operador) || !CrieVendasDemo(pasta) ||
        !CriePagamentoDemo(pasta) ||
        !CrieAbastecimentosDemo(pasta))
        return false;
    std::printf("Operador de demonstração: código %d, senha %s\n", operador.codigo, qPrintable(operador.senha));
    return true;
}
