#include "pumps/arquivo_manutbombas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmsavefile_main.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/assinatura_ead.h"
#include "pumps/intervencoes_bombas.h"

#include <QDir>
#include <QFile>

namespace {

QString cnpjEmpresa() { return IntToStrZeros(14, TireMascara(frmMain().CNPJ).toLongLong()); }
QString ieEmpresa() { return AlinheTextoEsquerda(TireMascara(frmMain().InscricaoEstadual).left(14), 14); }

}  // namespace

bool LinhasArquivoManutBombas(int32_t de, int32_t ate, QStringList& linhas, QString& falha) {
    linhas.clear();
    falha.clear();
    std::vector<IntervencaoBico> intervencoes;
    if (!LeiaIntervencoesPeriodo(de, ate, intervencoes, falha)) return false;
    if (intervencoes.empty()) {
        falha = QString::fromUtf8("Nenhuma manutenção de bomba de combustível foi realizada no período.");
        return false;
    }
    QStringList b2;
    if (!RegistrosB2ManutencaoBomba(de, ate, b2, falha)) return false;
    if (b2.isEmpty()) {
        falha = QString::fromUtf8("Nenhuma manutenção de bombas de combustíveis foi realizada no período.");
        return false;
    }
    linhas << QStringLiteral("B1") + cnpjEmpresa() + ieEmpresa() + QString(14, u' ') +
                  AlinheTextoEsquerda(frmMain().RazaoSocial.left(50), 50);
    linhas << b2;
    linhas << QStringLiteral("B9") + cnpjEmpresa() + ieEmpresa() + IntToStrZeros(6, b2.size());
    return true;
}

bool GereArquivoManutBombas(int32_t de, int32_t ate) {
    QStringList linhas;
    QString falha;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(
        QString::fromUtf8("Retornando informações das manutenções de bombas realizadas no período, aguarde..."));
    const bool leu = LinhasArquivoManutBombas(de, ate, linhas, falha);
    e.ProcessandoFechar();
    if (!leu) {
        MostreInformacao(falha);
        return false;
    }
    const QString arquivo = caminho(e.PastaTemp, QStringLiteral("ManutBombas.txt"));
    QDir().mkpath(e.PastaTemp);
    QFile::remove(arquivo);
    if (!SaveFileFromStringList(arquivo, linhas)) {
        MostreErro(QString::fromUtf8("Erro em disco ao gravar o arquivo ") + arquivo + QStringLiteral("!"));
        return false;
    }
    // No unsigned file is ever handed on.
    if (!AssineArquivoEAD(arquivo)) {
        QFile::remove(arquivo);
        return false;
    }
    return TfrmSaveFile_Main::MostreArquivoGerado(arquivo, QStringLiteral("MANUTENCAO_BOMBAS"));
}
