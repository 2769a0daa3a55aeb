#include "cash/exportacao/copia_caixas.h"

#include "cash/caixas.h"
#include "cash/config_caixa.h"
#include "cash/exportacao/arquivo_zip.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/exportacao/volumes_exportacao.h"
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

// The folder where the drive's disk is found on this computer.
QString pastaUnidade(const QString& unidade) {
    const QString pasta = configCaixa().PastaDisquete.trimmed();
    return pasta.isEmpty() ? unidade + QStringLiteral(":") + QDir::separator() : comBarraFinal(pasta);
}

// The disk prompt until the drive's folder is there; false on Cancel.
bool pecaDiscoDrive(const QString& texto, const QString& pasta) {
    do {
        if (MostreDialogoMensagem(QStringLiteral("Disco no drive"), texto, mtWarning, 0, mrOk, mbOK | mbCancel) != mrOk)
            return false;
    } while (!QDir(pasta).exists());
    return true;
}

QString textoDisco(const QString& unidade) {
    return QStringLiteral("Insira o disco no drive ") + unidade + QStringLiteral(": e clique em OK quando pronto");
}

// Where the copies and the archive are made before their volumes go to the disks.
QString pastaPreparo() { return caminho(frmMain().PastaTemp, QStringLiteral("EXPORTACAO_CAIXAS")); }

QString kilobytes(Valor kb) { return ValorToTextoMilhar(2, kb) + QStringLiteral("Kb"); }

// The back-office code of the responsible employee, the fifth value of the header line. Values
// are counted by their separators: a shift exported while open has empty closing date and time.
int32_t responsavelDoArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString linha = Codec::deWin1252(f.readLine()).trimmed();
    // "þ00þþkeyþþdateþ...": the values stand between the separators at odd places.
    const QStringList partes = linha.split(QChar(SeparadorExportacao));
    bool ok = false;
    const int32_t codigo = partes.value(9).toInt(&ok);
    return ok ? codigo : -1;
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
        destino = pastaUnidade(unidade);
        return QDir(destino).exists() || pecaDiscoDrive(textoDisco(unidade), destino);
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

QString CopiaCaixas::NomeArquivoZip() const {
    return QStringLiteral("CAIXAS_") + QString(Data).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".ZIP");
}

void CopiaCaixas::avance(const EtapaCopia& etapa) const {
    if (aoAvancar) aoAvancar(etapa);
}

bool CopiaCaixas::Exportar() {
    if (Destino.trimmed().size() <= 1) {
        MostreMensagem(QStringLiteral("Informe a pasta de destino dos caixas exportados!"));
        return false;
    }
    Destino = comBarraFinal(Destino);
    const int marcados = int(std::count_if(arquivos.begin(), arquivos.end(),
                                           [](const ArquivoCaixaCopia& a) { return a.marcado; }));
    if (marcados == 0) {
        MostreMensagem(QString::fromUtf8("Marque na lista os caixas que serão exportados para o destino \"") + Destino +
                       QStringLiteral("\"."));
        return false;
    }
    SubstituaArquivo(arquivoDestinoSalvo(), Codec::paraWin1252(Destino) + "\r\n");
    QString destino;
    if (!aguardeDestino(destino)) return false;
    const bool disquete = unidadeDisquete(Destino);
    const QString unidade = Destino.left(1).toUpper();
    // An archive for floppies is made off the disk, which then receives only its volumes.
    const bool emVolumes = disquete && Compactar;
    const QString pastaCopia = emVolumes ? pastaPreparo() : destino;
    if (emVolumes) {
        QDir(pastaCopia).removeRecursively();
        QDir().mkpath(pastaCopia);
    }
    struct RemovaPreparo {
        QString pasta;
        ~RemovaPreparo() {
            if (!pasta.isEmpty()) QDir(pasta).removeRecursively();
        }
    } removaPreparo{emVolumes ? pastaCopia : QString()};
    QList<QString> copiados;
    int posicao = 0;
    for (int i = 0; i < arquivos.size(); ++i) {
        if (!arquivos[i].marcado) continue;
        atual = i;
        avance({EtapaCopia::Tipo::Arquivo, ++posicao, marcados, arquivos[i].caixa, arquivos[i].responsavel});
        // The disk may have been taken out between two files: asked once more.
        if (disquete && !emVolumes && !QDir(destino).exists() && !pecaDiscoDrive(textoDisco(unidade), destino)) {
            atual = -1;
            return false;
        }
        const QString alvo = caminho(pastaCopia, QFileInfo(arquivos[i].arquivo).fileName());
        if (!CopieArquivo(arquivos[i].arquivo, alvo)) {
            atual = -1;
            MostreMensagem(QStringLiteral("Erro ao gravar arquivo em disco. Processo cancelado!"));
            return false;
        }
        copiados << alvo;
    }
    atual = -1;
    if (emVolumes) {
        if (!graveEmVolumes(copiados, pastaCopia, destino)) return false;
    } else if (Compactar) {
        compacte(copiados, destino);
    }
    MostreMensagem(QString::fromUtf8("Informações transferidas com sucesso!"));
    return true;
}

bool CopiaCaixas::graveEmVolumes(const QList<QString>& copiados, const QString& preparo, const QString& destino) {
    if (!compacte(copiados, preparo)) return true;  // told with its error list; nothing reaches the disks
    const QString unidade = Destino.left(1).toUpper();
    const ResultadoVolumes r = GraveVolumesExportacao(
        caminho(preparo, NomeArquivoZip()), destino, NomeArquivoZip(), configCaixa().TamanhoVolumeDisquete,
        [&](int volume) {
            return pecaDiscoDrive(QStringLiteral("Insira o disco ") + QString::number(volume) + QStringLiteral(" no drive ") +
                                 unidade + QStringLiteral(": e clique em OK quando pronto"),
                             destino);
        },
        [this](int volume, int total) { avance({EtapaCopia::Tipo::Volume, volume, total, {}, {}}); });
    if (r == ResultadoVolumes::Falhou) {
        MostreMensagem(QStringLiteral("Erro ao gravar arquivo em disco. Processo cancelado!"));
        return false;
    }
    return r == ResultadoVolumes::Gravado;
}

bool CopiaCaixas::compacte(const QList<QString>& copiados, const QString& pasta) {
    avance({EtapaCopia::Tipo::Compactacao, 0, int(copiados.size()), {}, {}});
    QStringList erros;
    const QString zip = caminho(pasta, NomeArquivoZip());
    QList<EntradaZip> entradas;
    for (const QString& c : copiados) entradas.append({QFileInfo(c).fileName(), c});
    QString erro;
    if (entradas.isEmpty() || !AdicioneArquivosZip(zip, entradas, &erro)) {
        if (!erro.isEmpty()) frmMain().SystemLog(erro);
        erros << QStringLiteral("Nenhum arquivo inserido!");
    }
    if (erros.isEmpty()) {
        for (const QString& c : copiados) QFile::remove(c);
        return true;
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
    return false;
}
