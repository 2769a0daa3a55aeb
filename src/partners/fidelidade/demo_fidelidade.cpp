#include "partners/fidelidade/demo_fidelidade.h"

#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/dotz/dotz.h"
#include "coupon/fidelidade_cupom.h"
#include "data/records/layouts_bicos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>


bool CrieFidelidadeDemo(const QString& pasta) {
    const QString chave = caminho(pasta, QString::fromLatin1(ArquivoConfiguracaoFidelidade));
    if (!QFileInfo::exists(chave)) {
        QStringList cifradas;
        if (!CriptografeLinhas({QStringLiteral("REDE_ID=1001"), QStringLiteral("PDV_ID=1"), QStringLiteral("NOME_REDE=REDE DEMO"),
                                QStringLiteral("IP_REDE=127.0.0.1")},
                               cifradas, 60) ||
            !SalveListaComControle(cifradas, chave, ControleFidelidadeP1, ControleFidelidadeP2))
            return false;
    }
    // The network's query program is ours, beside the till.
    const QString programa = caminho(pasta, QStringLiteral("FIDELIDADE_001.PEMU"));
    const QString simulada = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pdv-fidelidade-simulada"));
    if (!CrieArquivoSeAusente(programa, "#!/bin/sh\nexec '" + simulada.toLocal8Bit() + "' \"$@\"\n") ||
        !QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    // Dotz on too: a real of petrol earns half a dotz, everything else one dotz for two reais.
    const QString dotz = caminho(pasta, QStringLiteral("DATA/") + QString::fromLatin1(ArquivoOpcoesDotz));
    if (!QFileInfo::exists(dotz) &&
        !GraveArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesDotz), dotz, {QStringLiteral("OP77_DOTz_Ativo=T"), QStringLiteral("OP77_DOTz_RegraPontoPorReal=2,00"),
                                QStringLiteral("OP77_DOTz_CodigoDaPromocao=DEMO"),
                                QStringLiteral("OP77_DOTz_Auditoria_PontuacaoMaximaPorTransacao=500"),
                                QStringLiteral("REGRA_COMBUSTIVEL=GC|2,00|DEMOGC")}))
        return false;
    // ClubPetro on, its service simulated beside the till with two customers.
    const QString clubPetro = caminho(pasta, QStringLiteral("DATA/") + QString::fromLatin1(ArquivoOpcoesClubPetro));
    if (!QFileInfo::exists(clubPetro) &&
        !GraveArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesClubPetro), clubPetro, {QStringLiteral("OP95_Integracao_ClubPetro_Ativada=T"),
                                QStringLiteral("OP95_Integracao_ClubPetro_Codigo=4321"),
                                QStringLiteral("OP95_Integracao_ClubPetro_Loja=POSTO DEMO"),
                                QStringLiteral("OP95_Integracao_ClubPetro_RealizarPontuacaoSomenteProdutos=F")}))
        return false;
    if (!CrieArquivoSeAusente(caminho(pasta, QStringLiteral("DATA/PDV/CLUBPETRO/SIMULADOR/CLIENTES.TXT")),
                      "123456|52998224725|JOAO CLUBPETRO\n98765432|11222333000181|TRANSPORTES CLUBPETRO\n"))
        return false;
    RegFidelidadeProduto regra;
    regra.grave<"Tipo">(0);
    regra.grave<"Valor2">(Valor::deInteiro(1));
    return CrieArquivoSeAusente(caminho(pasta, QStringLiteral("FIDELIDADE_SIMULADA/CARTOES.TXT")),
                        "12345678|150,5|0|JOAO FIEL\n87654321|10|5|MARIA BLOQUEADA\n") &&
           CrieArquivoSeAusente(caminho(pasta, QStringLiteral("FIDELIDADE_SIMULADA/HISTORICO.TXT")),
                        "12345678|0|POSTO DEMO|20|45000|600\n") &&
           CrieArquivoSeAusente(caminho(pasta, QStringLiteral("DATA/W6169150.DAT")), QByteArray(regra.dados(), RegFidelidadeProduto::Tamanho)) &&
           CrieArquivoSeAusente(caminho(pasta, QStringLiteral("FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF.ON")), "1\n") &&
           CrieArquivoSeAusente(caminho(pasta, QStringLiteral("FIDELIDADE_IMPRESSAOCOMPROVANTE_ECF_TODOS.ON")), "1\n");
}

QStringList GuiaFidelidadeDemo() {
    const QString cartao = QStringLiteral("12345678") + ReturnCodigoVerificador(QStringLiteral("12345678"), 1);
    return {QStringLiteral("Fidelidade (estação criada com --fidelidade): ao fim de uma venda com combustível a tela"),
            QStringLiteral("  \"Programa de fidelidade\" pede o cartão: ") + cartao +
                QStringLiteral(" (12345678 e seu dígito) e Enter mostra"),
            QStringLiteral("  o saldo; Enter registra (o arquivo vai para DATA/FIDELIDADE/, o comprovante sai após o cupom);"),
            QStringLiteral("  C cancela. Cartões da rede simulada em FIDELIDADE_SIMULADA/CARTOES.TXT."),
            QStringLiteral("  Depois a tela DOTz conta os dotz da venda (R$ 2,00 por dotz): no Vendedor(a) o código de quem tem"),
            QStringLiteral("  CPF no perfil de acesso (3, o frentista) e Enter, que leva ao CPF do(a) cliente (529.982.247-25);"),
            QStringLiteral("  F4 registra em ZTODINT_MAIN/ZTODINT_ITENS (seção 45 da exportação do caixa); ESC no vendedor sai."),
            QStringLiteral("  Por fim a tela ClubPetro, com o emblema \"clubpetro\" onde a DOTz mostra os dotz (os pontos são"),
            QStringLiteral("  do serviço, simulado em DATA/PDV/CLUBPETRO/SIMULADOR/: CLIENTES.TXT, PONTOS.TXT, FALHAS.INI):"),
            QStringLiteral("  o vendedor(a) 3 e Enter, o CPF 529.982.247-25 (ou, no tipo CARTÃO, o cartão 123456) e F4 registram"),
            QStringLiteral("  os itens em CLUBPETRO_MAIN/CLUBPETRO_ITENS e imprimem o comprovante.")};
}
