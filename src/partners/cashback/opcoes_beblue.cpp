#include "partners/cashback/opcoes_beblue.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "coupon/abertura_cupom.h"
#include "partners/arquivo_secreto.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <optional>

OpcoesBeBlue& opcoesBeBlue() {
    static OpcoesBeBlue o;
    return o;
}

OpcoesBeBlue LeiaOpcoesBeBlue(const QStringList& linhas) {
    OpcoesBeBlue o;
    for (const QString& bruta : linhas) {
        const QString l = bruta.trimmed();
        const auto valor = [&l](const char* chave) -> std::optional<QString> {
            const QString k = QString::fromLatin1(chave);
            if (!l.startsWith(k, Qt::CaseInsensitive)) return std::nullopt;
            return l.mid(k.size()).trimmed();
        };
        if (auto v = valor("OP96_BeBlue_Ativo=")) o.Ativo = v->toUpper() == QLatin1String("T");
        else if (auto v = valor("OP96_BeBlue_CodigoDoEstabelecimentoStoreKey=")) o.StoreKey = v->left(100);
        else if (auto v = valor("OP96_BeBlue_FormaPagamento_Cashback=")) o.FormaCashback = int32_t(TextoToInteiro(*v));
    }
    return o;
}

bool CarregueOpcoesBeBlue(bool standAlone) {
    const EstadoMain& e = frmMain();
    LeituraOpcoes l;
    if (!standAlone && !e.PastaDados.isEmpty()) l = CarregueArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesBeBlue));
    opcoesBeBlue() = l.lido() ? LeiaOpcoesBeBlue(l.linhas) : OpcoesBeBlue();
    return opcoesBeBlue().Ativo;
}

bool AtualizeOpcoesBeBlue(const QString& pastaOrigem) {
    const ArquivoOpcoes* a = ArquivoOpcoesPorNome(QString::fromLatin1(ArquivoOpcoesBeBlue));
    if (!a || !AssumaArquivoOpcoes(*a, pastaOrigem, frmMain().PastaDados)) return false;
    CarregueOpcoesBeBlue(frmMain().ModoStandAlone);
    return true;
}

bool CashbackLigado() { return configAberturaCupom().ParceiroCashbackAtivo && opcoesBeBlue().Ativo; }

bool AmbienteHomologacaoBeBlue(const QString& pastaPrograma) {
    QFile f(encontreArquivo(pastaPrograma, QString::fromLatin1(MarcadorHomologacaoBeBlue)));
    if (!f.exists()) return false;
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QString primeira = QString::fromLatin1(f.readLine(256)).trimmed();
    return primeira.toUpper() != QLatin1String("PRODUCAO");
}

EnderecoBeBlue EnderecoServidorBeBlue(const QString& pastaPrograma) {
    EnderecoBeBlue r;
    r.homologacao = AmbienteHomologacaoBeBlue(pastaPrograma);
    const QString arquivo = encontreArquivo(pastaPrograma, QString::fromLatin1(ArquivoEnderecosBeBlue));
    if (!QFile::exists(arquivo)) return r;
    // The api key is a secret: the file is kept to its owner, refused when it cannot be.
    if (!partners::ArquivoSoDoDono(arquivo, true)) return r;
    QSettings s(arquivo, QSettings::IniFormat);
    s.beginGroup(r.homologacao ? QStringLiteral("HOMOLOGACAO") : QStringLiteral("PRODUCAO"));
    r.url = s.value(QStringLiteral("URL")).toString().trimmed();
    r.apiKey = s.value(QStringLiteral("APIKEY")).toString().trimmed();
    if (!r.url.isEmpty() && !r.url.endsWith(u'/')) r.url += u'/';
    return r;
}
