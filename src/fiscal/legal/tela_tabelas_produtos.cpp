#include "fiscal/legal/tela_tabelas_produtos.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "fiscal/legal/tabelas_produtos.h"

#include <QDir>
#include <QFileInfo>

namespace tela_tabelas {
QString arquivoIM() { return frmMain().PastaDados + QStringLiteral("AEINCISOXII.DEF"); }
}  // namespace tela_tabelas

void TelaIncisoXII::Exiba() {
    const ContribuinteTabela c = ContribuinteDaEmpresa();
    CNPJ = c.cnpj;
    IE = c.ie;
    Nome = c.nome;
    if (QFileInfo::exists(tela_tabelas::arquivoIM())) IM = ReturnSoDigitos(LeiaLinhaArquivo(tela_tabelas::arquivoIM(), 1));
}

QString TelaIncisoXII::FileInfo() const {
    return QStringLiteral("ATENÇÃO: O arquivo \"") + QFileInfo(ArquivoIncisoXII()).fileName() +
           // The folder as it is: on this platform its case is part of its name.
           QStringLiteral("\" será criado na pasta \"") + QDir::toNativeSeparators(frmMain().PastaTemp) +
           QStringLiteral("\" contendo as informações processadas.");
}

bool TelaIncisoXII::Feche() const { return GraveArquivoTexto(tela_tabelas::arquivoIM(), IM); }

bool TelaIncisoXII::TeclaAceitaIM(QChar c) { return c.isDigit() || c == QChar(8); }

bool TelaIncisoXII::Processe() {
    bool ok = false;
    const qlonglong im = IM.trimmed().toLongLong(&ok);
    if (!ok || im <= 0) {
        MostreInformacao(QStringLiteral("Informe a Inscrição Municipal do contribuinte!"));
        campoComFoco = QStringLiteral("IM");
        return false;
    }
    frmMain().ProcessandoAbrir(
        QStringLiteral("Gerando arquivo eletrônico do inciso XII do artigo 115 - portaria 3492 SRE/MG, aguarde..."));
    QString erro;
    const bool gerado = GereArquivoIncisoXII({CNPJ, IE, IM, Nome}, ArquivoIncisoXII(), assinar, erro);
    frmMain().ProcessandoFechar();
    campoComFoco = QStringLiteral("IM");
    if (!gerado) {
        MostreErro(erro);
        return false;
    }
    MostreInformacao(QStringLiteral("Arquivo eletrônico gerado com sucesso!"));
    return true;
}

TelaCotepe2504::TelaCotepe2504() : Path(frmMain().PastaShare) {}

bool TelaCotepe2504::TeclaAceitaNome(QChar c) {
    const QString m = UpperCaseSemAcentos(QString(c));
    if (m.isEmpty()) return false;
    const QChar x = m.at(0);
    return (x >= u'A' && x <= u'Z') || (x >= u'0' && x <= u'9');
}

bool TelaCotepe2504::btnOkClick() {
    ultimoArquivo.clear();
    if (!PastaExiste(IncluaBarraFinal(Path.trimmed()))) {
        MostreErro(QStringLiteral("Caminho para geração do arquivo magnético não existe!\rIndique um caminho válido."));
        campoComFoco = QStringLiteral("Path");
        return false;
    }
    if (FileName.trimmed().isEmpty() || !NomeArquivoValido(FileName.trimmed())) {
        MostreErro(QStringLiteral("Nome inválido para o arquivo magnético."));
        campoComFoco = QStringLiteral("FileName");
        return false;
    }
    QString erro, caminho;
    if (!GereArquivoCotepe2504(Path, FileName, assinar, erro, &caminho)) {
        if (!erro.isEmpty()) MostreErro(erro);
        return false;
    }
    ultimoArquivo = caminho;
    MostreInformacao(QStringLiteral("Arquivo gerado com sucesso em ") + caminho);
    return true;
}
