#include "cash/exportacao/copia_caixas.h"

#include "cash/caixas.h"
#include "cash/exportacao/arquivo_zip.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/servicos_caixa.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString arquivoDestinoSalvo() { return caminho(frmMain().PastaDados, QStringLiteral("EXCAIXA.PEMU")); }

QString comBarraFinal(const QString& pasta) {
    return pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))
               ? pasta
               : pasta + QDir::separator();
}

// "A:" or "B:" at the start: the floppy drives of the stations that still name drives.
bool unidadeDisquete(const QString& destino) {
    return destino.size() >= 2 && destino[1] == QLatin1Char(':') &&
           QStringLiteral("AB").contains(destino[0].toUpper());
}

QString kilobytes(Valor kb) { return ValorToTextoMilhar(2, kb) + QStringLiteral("Kb"); }

// The back-office code of the responsible employee, the fifth value of the header line.
int32_t responsavelDoArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString linha = Codec::deWin1252(f.readLine()).trimmed();
    const QStringList campos = linha.split(QChar(SeparadorExportacao), Qt::SkipEmptyParts);
    return campos.size() > 4 ? campos[4].toInt() : -1;
}

}  // namespace

void CopiaCaixas::Inicie() {
    QStringList linhas;
    Destino = CarregueArquivoTexto(arquivoDestinoSalvo(), linhas) && !linhas.isEmpty() ? linhas.first() : QString();
    Data = ReturnDataAtual();
}

bool CopiaCaixas::Procurar() {
    arquivos.clear();
    if (!ValideData(Data)) return false;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QString::fromUtf8("Procurando arquivos de exportação, aguarde..."));
    // Only the export files themselves: their signatures and XML files are not registers.
    const QRegularExpression nome(QStringLiteral("^") + QString(Data).remove(QLatin1Char('/')) +
                                  QStringLiteral("\\.(\\d+)$"));
    QList<RegCaixa> caixas;
    ListeCaixas(caixas);
    for (const QFileInfo& f : QDir(e.PastaShare).entryInfoList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = nome.match(f.fileName());
        if (!m.hasMatch()) continue;
        ArquivoCaixaCopia a;
        a.arquivo = f.absoluteFilePath();
        const int32_t codigo = m.captured(1).toInt();
        a.caixa = QStringLiteral(" ");
        for (const RegCaixa& c : caixas)
            if (!c.leia<"DELETED">() && c.leia<"CODIGOPEMU">() == codigo) a.caixa = c.leia<"DESCRICAO">();
        FuncionarioCaixa funcionario;
        const int32_t responsavel = responsavelDoArquivo(a.arquivo);
        a.responsavel = responsavel >= 0 && cadastrosCaixa().funcionarioPorCodigoPemu(responsavel, funcionario)
                            ? funcionario.Nome
                            : QStringLiteral(" ");
        a.bytes = f.size();
        a.tamanho = kilobytes(Valor::deBruto(a.bytes * Valor::Escala / 1024));
        arquivos << a;
    }
    std::stable_sort(arquivos.begin(), arquivos.end(),
                     [](const ArquivoCaixaCopia& a, const ArquivoCaixaCopia& b) { return a.caixa < b.caixa; });
    e.ProcessandoFechar();
    if (arquivos.isEmpty()) {
        MostreMensagem(QString::fromUtf8("Nenhuma exportação do dia ") + DataPorExtenso(Data) +
                       QString::fromUtf8(" foi encontrada!"));
        return false;
    }
    return true;
}

QString CopiaCaixas::EspacoNecessario() const {
    int64_t bytes = 0;
    for (const ArquivoCaixaCopia& a : arquivos)
        if (a.marcado) bytes += a.bytes;
    const Valor kb = Valor::deBruto(bytes * Valor::Escala / 1024);
    if (kb <= Valor::deInteiro(1024)) return kilobytes(kb);
    return ValorToTextoMilhar(2, kb.divididoPor(Valor::deInteiro(1024))) + QStringLiteral("Mb");
}

bool CopiaCaixas::aguardeDestino(QString& destino) {
    if (unidadeDisquete(Destino)) {
        const QString unidade = Destino.left(1).toUpper();
        destino = unidade + QStringLiteral(":") + QDir::separator();
        while (!QDir(destino).exists())
            if (MostreDialogoMensagem(QStringLiteral("Disco no drive"),
                                      QStringLiteral("Insira o disco no drive ") + unidade +
                                          QStringLiteral(": e clique em OK quando pronto"),
                                      mtWarning, 0, mrOk, mbOK | mbCancel) != mrOk)
                return false;
        return true;
    }
    destino = Destino;
    while (!QDir(destino).exists())
        if (MostreDialogoMensagem(QString::fromUtf8("Destino não encontrado"),
                                  QString::fromUtf8("Pasta de destino não encontrada!\rVerifique as conexões e clique "
                                                    "em OK quando pronto."),
                                  mtWarning, 0, mrOk, mbOK | mbCancel) != mrOk)
            return false;
    return true;
}

bool CopiaCaixas::Exportar() {
    if (Destino.trimmed().size() <= 1) {
        MostreMensagem(QStringLiteral("Informe a pasta de destino dos caixas exportados!"));
        return false;
    }
    Destino = comBarraFinal(Destino);
    if (std::none_of(arquivos.begin(), arquivos.end(), [](const ArquivoCaixaCopia& a) { return a.marcado; })) {
        MostreMensagem(QString::fromUtf8("Marque na lista os caixas que serão exportados para o destino \"") + Destino +
                       QStringLiteral("\"."));
        return false;
    }
    SubstituaArquivo(arquivoDestinoSalvo(), Codec::paraWin1252(Destino) + "\r\n");
    QString destino;
    if (!aguardeDestino(destino)) return false;
    QList<QString> copiados;
    for (int i = 0; i < arquivos.size(); ++i) {
        if (!arquivos[i].marcado) continue;
        atual = i;
        const QString alvo = caminho(destino, QFileInfo(arquivos[i].arquivo).fileName());
        if (!CopieArquivo(arquivos[i].arquivo, alvo)) {
            atual = -1;
            MostreMensagem(QStringLiteral("Erro ao gravar arquivo em disco. Processo cancelado!"));
            return false;
        }
        copiados << alvo;
    }
    atual = -1;
    if (Compactar) compacte(copiados, destino);
    MostreMensagem(QString::fromUtf8("Informações transferidas com sucesso!"));
    return true;
}

void CopiaCaixas::compacte(const QList<QString>& copiados, const QString& destino) {
    QStringList erros;
    const QString zip = caminho(destino, QStringLiteral("CAIXAS_") + QString(Data).replace(QLatin1Char('/'), QLatin1Char('-')) +
                                             QStringLiteral(".ZIP"));
    QList<EntradaZip> entradas;
    for (const QString& c : copiados) entradas.append({QFileInfo(c).fileName(), c});
    QString erro;
    if (entradas.isEmpty() || !AdicioneArquivosZip(zip, entradas, &erro)) {
        if (!erro.isEmpty()) frmMain().SystemLog(erro);
        erros << QStringLiteral("Nenhum arquivo inserido!");
    }
    if (erros.isEmpty()) {
        for (const QString& c : copiados) QFile::remove(c);
        return;
    }
    const QString lista = caminho(frmMain().PastaTemp, QStringLiteral("ERROS-CAIXA.TXT"));
    const QString onde = QStringLiteral("A lista de erros foi salva em ") + lista + QStringLiteral(".");
    MostreMensagem(erros.size() == 1
                       ? QString::fromUtf8("Um erro ocorreu durante a realização da exportação dos caixas!\r\r") + onde
                       : QString::number(erros.size()) +
                             QString::fromUtf8(" erros ocorreram durante a realização da exportação dos caixas!\r\r") +
                             onde);
    QByteArray bytes;
    for (const QString& l : erros) bytes += Codec::paraWin1252(l) + "\r\n";
    SubstituaArquivo(lista, bytes);
}
