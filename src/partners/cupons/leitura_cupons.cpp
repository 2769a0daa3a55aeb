// The reading of the coupon services' replies and their settings (no exchange here).
#include "partners/cupons/requisicao_cupons.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "partners/arquivo_secreto.h"

#include <QFile>
#include <QFileDevice>
#include <QUrl>

namespace {

QString endereco(const QStringList& configIni, const char* chave) {
    QString e = LeiaINI(QStringLiteral("Parceiros - Configuracoes"), QString::fromLatin1(chave), configIni).trimmed();
    while (e.endsWith(u'/')) e.chop(1);
    return e;
}

bool inteiro(const NoJSON* no, int& valor) {
    if (!no) return false;
    bool ok = false;
    valor = no->valorTexto().trimmed().toInt(&ok);
    return ok;
}

}  // namespace

QString EnderecoZumpy(const QStringList& configIni) { return endereco(configIni, "URL Zumpy"); }
QString EnderecoCupomDesconto(const QStringList& configIni) { return endereco(configIni, "URL Cupom Desconto"); }

QString ContaCupomDesconto() {
    QFile f(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoContaCupomDesconto)));
    // A secret others can read is no secret: the account is taken only from the owner's file.
    if (!partners::ArquivoSoDoDono(f.fileName(), false) || !f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine(512)).trimmed();
}

QString CorpoFormulario(const QStringList& nomes, const QStringList& valores) {
    QStringList pares;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        pares << nomes[i] + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valores.value(i)));
    return pares.join(u'&');
}

RespostaCupom LeiaRespostaZumpy(const QString& texto) {
    RespostaCupom r;
    if (!LeiaJSON(texto, r.raiz) || !r.raiz.objeto()) {
        r.raiz = NoJSON();
        r.mensagem = QStringLiteral("Impossível converter o retorno do servidor");
        return r;
    }
    const NoJSON* code = r.raiz.membro(QStringLiteral("CODE"));
    if (code && code->valorTexto().trimmed() == QLatin1String("200")) {
        r.ok = true;
        return r;
    }
    const NoJSON* mensagem = r.raiz.membro(QStringLiteral("MESSAGE"));
    const bool codigoIlegivel = code && code->valorTexto().trimmed().isEmpty();
    if (!codigoIlegivel && mensagem && !mensagem->valorTexto().trimmed().isEmpty()) {
        r.mensagem = mensagem->valorTexto();
        r.doServico = true;
    } else {
        r.mensagem = QStringLiteral("Erro ao ler retorno do servidor");
    }
    return r;
}

RespostaCupom LeiaRespostaCupomDesconto(const QString& texto) {
    RespostaCupom r;
    if (!LeiaJSON(texto, r.raiz) || !r.raiz.objeto()) {
        r.raiz = NoJSON();
        r.mensagem = QStringLiteral("Impossível converter o retorno do servidor");
        return r;
    }
    int code = 0;
    if (!inteiro(r.raiz.membro(QStringLiteral("CODE")), code)) {
        r.mensagem = QStringLiteral("Erro ao ler retorno do servidor");
        return r;
    }
    if (code == 10 || code == 11) {
        r.ok = true;
        return r;
    }
    const NoJSON* mensagem = r.raiz.membro(QStringLiteral("MESSAGE"));
    if (!mensagem || mensagem->valorTexto().trimmed().isEmpty()) {
        r.mensagem = QStringLiteral("Erro ao ler retorno do servidor");
        return r;
    }
    static const char* const textos[] = {
        "O cupom de desconto informado está expirado, informe outro cupom",
        "O cupom de desconto informado é inválido, informe outro cupom",
        "O cupom de desconto informado já foi utilizado, informe outro cupom",
        "Este estabelecimento não está autorizado a conceder descontos através de cupons de desconto",
        "O combustível deste abastecimento não aceita cupons de desconto",
        "O cupom de desconto informado não tem desconto para este combustível, informe outro cupom",
    };
    r.mensagem = code >= 12 && code <= 17 ? QString::fromUtf8(textos[code - 12]) : mensagem->valorTexto();
    r.doServico = true;
    r.codigoServico = code;
    return r;
}
