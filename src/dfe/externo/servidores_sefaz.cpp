#include "dfe/externo/servidores_sefaz.h"

#include "common/caminhos.h"
#include "common/codec.h"

#include <QFile>

namespace {

// IBGE codes of the UFs, for sections written either way.
const char* const siglasIbgeServidores[][2] = {
    {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
    {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
    {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
    {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};

QString outraFormaUF(const QString& uf) {
    for (const auto& par : siglasIbgeServidores) {
        if (uf == QLatin1String(par[0])) return QLatin1String(par[1]);
        if (uf == QLatin1String(par[1])) return QLatin1String(par[0]);
    }
    return {};
}

QString valorNaSecao(const QStringList& linhas, const QString& secao, const QString& chave) {
    bool dentro = false;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(';') || linha.startsWith('#')) continue;
        if (linha.startsWith('[') && linha.endsWith(']')) {
            dentro = linha.mid(1, linha.size() - 2).trimmed().compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!dentro) continue;
        const qsizetype igual = linha.indexOf('=');
        if (igual <= 0) continue;
        if (linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return {};
}

}  // namespace

bool ServidoresSefaz::carregue(const QString& arquivo, QString& erro) {
    linhas.clear();
    const QString nome = arquivo.isEmpty() ? QString() : encontreArquivo(arquivo);
    QFile f(nome.isEmpty() ? arquivo : nome);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Arquivo de servidores da SEFAZ não encontrado: ") + arquivo;
        return false;
    }
    QString texto = Codec::deWin1252(f.readAll());
    texto.replace(QLatin1String("\r"), QString());
    linhas = texto.split('\n');
    return true;
}

QString ServidoresSefaz::url(const QString& uf, const QString& servico) const {
    const QString sigla = uf.trimmed().toUpper();
    for (const QString& secao : {sigla, outraFormaUF(sigla), QStringLiteral("SVRS"), QStringLiteral("PADRAO")}) {
        if (secao.isEmpty()) continue;
        const QString v = valorNaSecao(linhas, secao, servico);
        if (!v.isEmpty()) return v;
    }
    return {};
}

int CodigoUFServidores(const QString& uf) {
    const QString s = uf.trimmed().toUpper();
    bool numero = false;
    const int codigo = s.toInt(&numero);
    if (numero) return codigo;
    return outraFormaUF(s).toInt();
}

QString PastaCertificadosDFe(const QString& pastaEstacao) {
    return encontreArquivo(pastaEstacao, QStringLiteral("CERTIFICADOS"));
}

QString EnderecoConsultaNFCe(const QString& uf, int ambiente) {
    struct Endereco {
        const char* uf;
        const char* producao;
        const char* homologacao;
    };
    static const Endereco enderecos[] = {
        {"AC", "www.sefaznet.ac.gov.br/nfce/consulta", "www.sefaznet.ac.gov.br/nfce/consulta"},
        {"AL", "www.sefaz.al.gov.br/nfce/consulta", "www.sefaz.al.gov.br/nfce/consulta"},
        {"AP", "www.sefaz.ap.gov.br/nfce/consulta", "www.sefaz.ap.gov.br/nfce/consulta"},
        {"AM", "www.sefaz.am.gov.br/nfce/consulta", "www.sefaz.am.gov.br/nfce/consulta"},
        {"BA", "www.sefaz.ba.gov.br/nfce/consulta", "hinternet.sefaz.ba.gov.br/nfce/consulta"},
        {"DF", "www.fazenda.df.gov.br/nfce/consulta", "www.fazenda.df.gov.br/nfce/consulta"},
        {"ES", "www.sefaz.es.gov.br/nfce/consulta", "www.sefaz.es.gov.br/nfce/consulta"},
        {"GO", "www.sefaz.go.gov.br/nfce/consulta", "www.sefaz.go.gov.br/nfce/consulta"},
        {"MA", "www.sefaz.ma.gov.br/nfce/consulta", "www.hom.sefaz.ma.gov.br/nfce/consulta"},
        {"MT", "www.sefaz.mt.gov.br/nfce/consulta", "www.sefaz.mt.gov.br/nfce/consulta"},
        {"MS", "www.dfe.ms.gov.br/nfce/consulta", "www.dfe.ms.gov.br/nfce/consulta"},
        {"PA", "www.sefa.pa.gov.br/nfce/consulta", "www.sefa.pa.gov.br/nfce/consulta"},
        {"PB", "www.sefaz.pb.gov.br/nfce/consulta", "www.sefaz.pb.gov.br/nfcehom"},
        {"PR", "www.fazenda.pr.gov.br/nfce/consulta", "www.fazenda.pr.gov.br/nfce/consulta"},
        {"PI", "www.sefaz.pi.gov.br/nfce/consulta", "www.sefaz.pi.gov.br/nfce/consulta"},
        {"RJ", "www.fazenda.rj.gov.br/nfce/consulta", "www.fazenda.rj.gov.br/nfce/consulta"},
        {"RN", "www.set.rn.gov.br/nfce/consulta", "www.set.rn.gov.br/nfce/consulta"},
        {"RS", "www.sefaz.rs.gov.br/nfce/consulta", "www.sefaz.rs.gov.br/nfce/consulta"},
        {"RO", "www.sefin.ro.gov.br/nfce/consulta", "www.sefin.ro.gov.br/nfce/consulta"},
        {"RR", "www.sefaz.rr.gov.br/nfce/consulta", "www.sefaz.rr.gov.br/nfce/consulta"},
        {"SP", "www.nfce.fazenda.sp.gov.br/consulta", "www.homologacao.nfce.fazenda.sp.gov.br/consulta"},
        {"SE", "www.nfce.se.gov.br/consulta", "www.hom.nfe.se.gov.br/nfce/consulta"},
    };
    const QString sigla = uf.trimmed().toUpper();
    for (const Endereco& e : enderecos)
        if (sigla == QLatin1String(e.uf)) return QString::fromLatin1(ambiente == 1 ? e.producao : e.homologacao);
    return {};
}
