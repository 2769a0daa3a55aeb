#include "common/dialogs/arquivo_gerado.h"

#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QFileInfo>

bool ArquivoGerado::Binario(const QString& nome) { return UpperCaseSemAcentos(nome).contains(u"BINARIO"); }

bool ArquivoGerado::processe(const QString& arquivo, const QString& nomeExibido) {
    *this = ArquivoGerado();
    EstadoMain& e = frmMain();
    if (nomeExibido.contains(u"PEMUPDV_MD5")) {
        titulo_ = QStringLiteral("   Arquivo Magnético");
        mostraMD5_ = true;
        md5_ = EstadoMain::MD5DoTexto(arquivo);
    }
    QString nomeCopia = nomeExibido;
    if (Binario(nomeExibido)) {
        nome_ = QFileInfo(arquivo).fileName();
        nomeCopia = nome_;
    } else {
        // The name the copy carries on disk.
        nome_ = nomeExibido + ".txt";
    }
    const Valor kb = ArredondeValor(
        1, Valor::deInteiro(ReturnTamanhoArquivo(arquivo)).divididoPor(Valor::deInteiro(1024)));
    tamanho_ = ValorToTextoMilhar(1, kb) + " kb";

    copia_ = caminho(e.PastaPrograma, Binario(arquivo) ? nomeCopia : nomeCopia + ".txt");
    const bool copiou = CopieArquivo(arquivo, copia_);
    if (copiou) {
        pasta_ = e.PastaPrograma;
    } else {
        MostreMensagem("Erro de gravação do arquivo magnético em \"" + e.PastaPrograma +
                       "\"!\rVerifique o espaço disponível em disco ou as conexões da rede e tente novamente!");
    }
    if (QFileInfo::exists(arquivo)) ApagueArquivo(arquivo);
    e.ProcessandoFechar();
    return copiou;
}
