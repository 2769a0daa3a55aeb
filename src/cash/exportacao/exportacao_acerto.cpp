#include "cash/exportacao/exportacao_acerto.h"

#include "cash/caixas.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/forms/frmexportando_pemu.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/system_ini.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "registry/nozzles/bicos.h"

#include <QDir>
#include <QFile>

#include <optional>

QString NomeArquivoExportacao(const QString& dataAbertura, int32_t codigoPemuCaixa) {
    return QString(dataAbertura).remove(QLatin1Char('/')) + QLatin1Char('.') + IntToStrZeros(3, codigoPemuCaixa);
}

QByteArray ConteudoExportacao(const QStringList& linhas) {
    qsizetype tamanho = 0;
    for (const QString& linha : linhas) tamanho += linha.size() + 2;
    QByteArray bytes;
    bytes.reserve(tamanho);
    for (const QString& linha : linhas) {
        bytes += Codec::paraWin1252(linha);
        bytes += "\r\n";
    }
    return bytes;
}

bool LeiaCodigoEmpresaExportacao(QString& empresa) {
    const QString arquivo = encontreArquivo(frmMain().PastaPrograma, QStringLiteral("SYSTEM.INI"));
    switch (LeiaConfigArquivo(arquivo, QStringLiteral("CODIGO_EMPRESA_PEMU"), empresa)) {
    case LeituraConfig::Falhou:
        MostreMensagem(QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler o código da empresa em ") + arquivo + u'!');
        frmMain().SystemLog(QStringLiteral("Erro de leitura no arquivo ") + arquivo +
                            QStringLiteral(" (CODIGO_EMPRESA_PEMU): exportacao nao gerada!"));
        return false;
    case LeituraConfig::SemArquivo:
        frmMain().SystemLog(QStringLiteral("Arquivo ") + arquivo +
                            QStringLiteral(" nao encontrado: codigo da empresa 000000000000 na exportacao"));
        break;
    case LeituraConfig::Lido:
    case LeituraConfig::SemChave: break;
    }
    if (empresa.isEmpty()) empresa = QStringLiteral("000000000000");
    return true;
}

bool ExporteCaixaAcerto(int32_t turno, const std::function<bool(QStringList& linhas)>& linhasAdicionais) {
    EstadoMain& e = frmMain();
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) {
        e.SystemLog(QStringLiteral("Nao Foi Possivel Abrir as Informacoes do Caixa (TOTAL) Ao Exportar Dados para "
                                   "Pemu Norvale!"));
        return false;
    }
    RegCaixa caixa;
    if (!LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) {
        e.SystemLog(QStringLiteral("Nao Foi Possivel Abrir as Informacoes do Caixa (CAIXAS.DAT) Ao Exportar Dados "
                                   "para Pemu Norvale!"));
        return false;
    }
    if (caixa.leia<"ACERTO">() != 1) {
        MostreMensagem(QString::fromUtf8("O caixa selecionado não é um \"acerto de sistema\"!"));
        return false;
    }
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel)) {
        e.SystemLog(QString::fromUtf8("Nao Foi Possivel Abrir as Informacoes do Funcionário Responsável Ao Exportar "
                                      "Dados para Pemu Norvale!"));
        responsavel = FuncionarioCaixa();
    }
    struct LimpeStatus {
        ~LimpeStatus() { frmMain().MostrarStatus({}); }
    } limpeStatus;
    e.MostrarStatus(QString::fromUtf8("Exportando Informações do Caixa Para o Pemu Norvale..."));
    QString empresa;
    if (!LeiaCodigoEmpresaExportacao(empresa)) return false;
    std::optional<ExportandoPEMU> progresso;
    progresso.emplace(QString::fromUtf8("Exportando informações do caixa para o Pemu Norvale, aguarde..."));

    QStringList linhas;
    LinhaExportacao l(QStringLiteral("00"));
    l << IntToStrZeros(8, turno) << t.leia<"DATA_FECHAMENTO">() << t.leia<"HORA_FECHAMENTO">()
      << IntToStrZeros(3, responsavel.CodigoPemu) << FormateValorExportacao(2, t.leia<"VALOR_ABERTURA">()) << "0.00"
      << "0.00" << FormateValorExportacao(2, t.leia<"VALOR_FECHAMENTO">())
      << FormateValorExportacao(2, t.leia<"DIF_CAIXA">()) << empresa
      << FormateValorExportacao(2, t.leia<"TROCO_FINAL">()) << t.leia<"DATA_ABERTURA">() << t.leia<"HORA_ABERTURA">()
      << t.leia<"CAIXA">();
    linhas << l.assinada();
    // The nozzles the adjustment moved: the totalizer before it, then the new one.
    const QString bicos = BicosDoTurno(t);
    qsizetype inicio = 0;
    for (qsizetype fim = bicos.indexOf(']'); fim >= 0; fim = bicos.indexOf(']', inicio)) {
        const int32_t indice = QString(bicos.mid(inicio, fim - inicio)).remove('[').trimmed().toInt();
        inicio = fim + 1;
        RegBico b;
        if (indice <= 0 || !ReturnBico_ByIndex(indice, b)) continue;
        LinhaExportacao n(QStringLiteral("03"));
        n << IntToStrZeros(3, b.leia<"CodigoPemu">()) << FormateValorExportacao(3, b.leia<"EncerranteAnterior">())
          << FormateValorExportacao(3, b.leia<"EncerranteAtual">())
          << FormateValorExportacao(3, b.leia<"EncerranteAtual">()) << "0.000" << "0.000";
        linhas << n.assinada();
    }
    if (linhasAdicionais) {
        QStringList adicionais;
        if (!linhasAdicionais(adicionais)) return false;
        linhas += adicionais;
    }
    const QString arquivo = caminho(e.PastaShare, NomeArquivoExportacao(t.leia<"DATA_ABERTURA">(),
                                                                       caixa.leia<"CODIGOPEMU">()));
    QDir().mkpath(e.PastaShare);
    const QByteArray bytes = ConteudoExportacao(linhas);
    if (!SubstituaArquivo(arquivo, [&bytes](QFile& f) { return f.write(bytes) == bytes.size(); })) {
        progresso.reset();
        MostreMensagem(QStringLiteral("Erro em disco ao criar arquivo ") + arquivo +
                       QStringLiteral(". Verifique o espaço disponível em disco!"));
        return false;
    }
    return true;
}
