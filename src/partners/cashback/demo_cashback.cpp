#include "partners/cashback/demo_cashback.h"

#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "partners/cashback/opcoes_beblue.h"
#include "common/pastas_estacao.h"
#include "data/records/registros_ordenados.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

constexpr int PortaDemo = 7096;
constexpr int32_t FormaCashbackDemo = CodigoPemuFormaDemoCashback;


}  // namespace

bool CrieFormaCashbackDemo() {
    RegFormaPagamento r;
    if (!ReturnFormaPagamento_ByIndex(FormaDemoCashback, r)) {
        r.grave<"INDEXFIELD">(FormaDemoCashback);
        r.grave<"CODIGOPEMU">(CodigoPemuFormaDemoCashback);
        r.grave<"CODIGOID">(FormaDemoCashback);
        r.grave<"DESCRICAO">(QStringLiteral("CASHBACK"));
        r.grave<"DESCRICAOFISCAL">(QStringLiteral("CASHBACK"));
        r.grave<"TIPO">(7);
        r.grave<"NAOACEITATROCO">(true);
        r.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(1));
        return GraveFormaPagamento(r) == ResultadoGravacao::Ok;
    }
    return true;
}

bool CrieCashbackDemo(const QString& pasta) {
    {
        PastasDaEstacao pastas(pasta);
        if (!CrieFormaCashbackDemo()) return false;
        // The simulated printer takes the form as the other forms of the demo.
        ECFSimulado(PastaECFSimulado()).programaFormaPagamento(QStringLiteral("CASHBACK"));
    }
    const QString opcoes = caminho(pasta, QStringLiteral("DATA/") + QString::fromLatin1(ArquivoOpcoesBeBlue));
    if (!QFileInfo::exists(opcoes) &&
        !GraveArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesBeBlue), opcoes,
                            {QStringLiteral("OP96_BeBlue_Ativo=T"),
                             QStringLiteral("OP96_BeBlue_CodigoDoEstabelecimentoStoreKey=POSTO-DEMO"),
                             QStringLiteral("OP96_BeBlue_FormaPagamento_Cashback=%1").arg(FormaCashbackDemo)}))
        return false;
    QStringList config;
    const QString secao = QStringLiteral("Modulo de Vendas - Configuracoes");
    if (!CarregueINI(caminho(pasta, QStringLiteral("CONFIG.INI")), config) ||
        !GraveINI(secao, QStringLiteral("Parceiro cashback ativo"), QStringLiteral("S"), config) ||
        !GraveINI(secao, QStringLiteral("Parceiro cashback identificar consumidor na abertura"), QStringLiteral("S"), config) ||
        !SalveINI(config))
        return false;
    // The simulated partner's key is the station's own, made once.
    const QString simulador = caminho(pasta, QStringLiteral("BEBLUE_SIMULADO")) + u'/';
    const QByteArray chave = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    if (!CrieArquivoSeAusente(simulador + QStringLiteral("CHAVE.TXT"), chave + '\n')) return false;
    QFile lida(simulador + QStringLiteral("CHAVE.TXT"));
    if (!lida.open(QIODevice::ReadOnly)) return false;
    const QByteArray chaveEstacao = lida.readAll().trimmed();
    const QString enderecos = caminho(pasta, QString::fromLatin1(ArquivoEnderecosBeBlue));
    if (!CrieArquivoSeAusente(enderecos, "[PRODUCAO]\nURL=http://127.0.0.1:" + QByteArray::number(PortaDemo) + "/\nAPIKEY=" +
                                     chaveEstacao + "\n"))
        return false;
    QFile::setPermissions(enderecos, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return CrieArquivoSeAusente(simulador + QStringLiteral("CLIENTES.TXT"), "52998224725|1234|5000\n");
}

QStringList GuiaCashbackDemo(const QString& pasta) {
    return {QStringLiteral("Cashback (estação criada com --cashback): antes de vender, inicie o parceiro simulado:"),
            QStringLiteral("  pdv-beblue-simulado --pasta ") + caminho(pasta, QStringLiteral("BEBLUE_SIMULADO")) +
                QStringLiteral(" --porta %1").arg(PortaDemo),
            QStringLiteral("  Ao abrir o cupom a tela BeBlue pede o vendedor (código 3, que tem CPF) e o CPF do(a) cliente"),
            QStringLiteral("  529.982.247-25; F4 confirma. No pagamento, a forma 13 CASHBACK com parte do valor abre o resgate:"),
            QStringLiteral("  CPF 52998224725, senha 1234 e F4 (saldo R$ 50,00 em BEBLUE_SIMULADO/CLIENTES.TXT, em centavos);"),
            QStringLiteral("  o resto em 1 DINHEIRO. Após o cupom a venda é registrada no parceiro (BEBLUE_TRANSACOES_MAIN);"),
            QStringLiteral("  o cancelamento do cupom a cancela lá e devolve o cashback. Falhas em BEBLUE_SIMULADO/FALHAS.INI"),
            QStringLiteral("  (Recusa=texto, Silencio=S, Lixo=S, AtrasoMs=ms com AtrasoSo=/payments, IdVenda=S000001 responde"),
            QStringLiteral("  a venda nova com o id de outra, NsuBruto=12.5, PagamentoSemReferencia=S); chamadas em JORNAL.TXT.")};
}
