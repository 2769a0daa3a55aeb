// The simulated SAT: a device library of ours with the entries of the SAT makers' libraries, for
// the demonstration station and the tests. Its state lives in a folder (ESTADO.INI: activation
// code, serial, last CF-e number, operation state; SESSOES/: the reply of every session; the last
// fiscal session), so a program killed mid-sale finds the device as it left it. Every command and
// its reply code go to JORNAL.TXT. FALHAS.INI switches faults on, read at every call:
//   CodigoVenda=06098   a sale answers that code without issuing
//   SessaoErrada=S      the sale is issued, the reply names another session
//   RespostaIncompleta=S the sale is issued, the reply stops before the QR signature
//   RespostaPerdida=S   the sale is issued, the reply is lost (empty text)
//   AtrasoMs=2000       every call answers that late
//   AtrasoAposEmitirMs=2000 the sale is issued and stored, its reply comes that late
//   ForaDeOperacao=S    the device is blocked: not in operation, sales refused
//   CancelamentoRecusado=S cancellations refused
//   CancelamentoRespostaPerdida=S the cancellation is made, its reply is lost (empty text)
//   SemComunicacaoSEFAZ=S the CF-e issued meanwhile wait for transmission
//   UltimaSessaoCalada=S the last fiscal session is asked and nothing comes back (empty text)
//   UltimaSessaoCortada=S the last fiscal session's reply stops before its CF-e
// It signs each CF-e with a key of its own, made the first time it is needed (never shipped).
#include "dfe/externo/assinatura_xml.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QXmlStreamReader>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <mutex>

#define SAT_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_trava;
QString g_pasta = QStringLiteral("SAT_SIMULADO/");
QByteArray g_resposta;  // the library owns the text it answers, until the next call

QString arquivo(const QString& nome) { return g_pasta + nome; }

QSettings estado() { return QSettings(arquivo(QStringLiteral("ESTADO.INI")), QSettings::IniFormat); }

QString falha(const char* chave) {
    QSettings f(arquivo(QStringLiteral("FALHAS.INI")), QSettings::IniFormat);
    return f.value(QString::fromLatin1(chave)).toString().trimmed();
}
bool falhaLigada(const char* chave) { return falha(chave).toUpper().startsWith(u'S'); }

void anoteJornal(const QString& linha) {
    QFile f(arquivo(QStringLiteral("JORNAL.TXT")));
    if (f.open(QIODevice::Append)) f.write((linha + u'\n').toUtf8());
}

const char* responda(const QString& comando, int sessao, const QString& resposta) {
    const QString codigo = resposta.section(u'|', 1, 1);
    anoteJornal(QStringLiteral("%1 %2 %3").arg(comando).arg(sessao).arg(resposta.isEmpty() ? QStringLiteral("(sem resposta)") : codigo));
    g_resposta = resposta.toLatin1();
    return g_resposta.constData();
}

QString texto(const char* bytes) {
    if (!bytes) return {};
    const QByteArray b(bytes);
    const QString utf8 = QString::fromUtf8(b);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(b) : utf8;
}

QString sessaoTexto(int sessao) { return QStringLiteral("%1").arg(sessao, 6, 10, QLatin1Char('0')); }

void guardeSessao(int sessao, const QString& resposta, bool fiscal) {
    QDir().mkpath(arquivo(QStringLiteral("SESSOES")));
    QFile f(arquivo(QStringLiteral("SESSOES/%1.TXT").arg(sessao)));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(resposta.toLatin1());
    if (fiscal) estado().setValue(QStringLiteral("UltimaSessaoFiscal"), sessao);
}

QString sessaoGuardada(int sessao) {
    QFile f(arquivo(QStringLiteral("SESSOES/%1.TXT").arg(sessao)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void atrase() {
    const int ms = falha("AtrasoMs").toInt();
    if (ms > 0) QThread::msleep(ms);
}

bool codigoConfere(const char* codigo) {
    return texto(codigo) == estado().value(QStringLiteral("CodigoAtivacao"), QStringLiteral("12345678")).toString();
}

// The device's key and certificate, made on first use.
bool chaveDoSAT(CertificadoA1& c) {
    QFile chave(arquivo(QStringLiteral("CHAVE.PEM"))), cert(arquivo(QStringLiteral("CERTIFICADO.PEM")));
    if (!chave.exists() || !cert.exists()) {
        EVP_PKEY* k = EVP_RSA_gen(2048);
        X509* x = X509_new();
        if (!k || !x) return false;
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        X509_gmtime_adj(X509_getm_notBefore(x), 0);
        X509_gmtime_adj(X509_getm_notAfter(x), 5L * 365 * 24 * 3600);
        X509_set_pubkey(x, k);
        X509_NAME* nome = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("SAT SIMULADO"), -1, -1, 0);
        X509_set_issuer_name(x, nome);
        X509_sign(x, k, EVP_sha256());
        BIO* bk = BIO_new(BIO_s_mem());
        BIO* bc = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bk, k, nullptr, nullptr, 0, nullptr, nullptr);
        PEM_write_bio_X509(bc, x);
        char* p = nullptr;
        long n = BIO_get_mem_data(bk, &p);
        const QByteArray chavePem(p, int(n));
        n = BIO_get_mem_data(bc, &p);
        const QByteArray certPem(p, int(n));
        BIO_free(bk);
        BIO_free(bc);
        X509_free(x);
        EVP_PKEY_free(k);
        if (!chave.open(QIODevice::WriteOnly) || !cert.open(QIODevice::WriteOnly)) return false;
        chave.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        chave.write(chavePem);
        cert.write(certPem);
        chave.close();
        cert.close();
    }
    if (!chave.open(QIODevice::ReadOnly) || !cert.open(QIODevice::ReadOnly)) return false;
    c.chavePem = chave.readAll();
    c.certificadoPem = cert.readAll();
    c.sujeito = QStringLiteral("CN=SAT SIMULADO");
    return c.valido();
}

QString assineQRCode(const QByteArray& chavePem, const QString& dados) {
    BIO* b = BIO_new_mem_buf(chavePem.constData(), int(chavePem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    if (!k) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    QByteArray assinatura;
    size_t tamanho = 0;
    const QByteArray d = dados.toUtf8();
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, k) == 1 &&
        EVP_DigestSign(ctx, nullptr, &tamanho, reinterpret_cast<const unsigned char*>(d.constData()), size_t(d.size())) == 1) {
        assinatura.resize(qsizetype(tamanho));
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                           reinterpret_cast<const unsigned char*>(d.constData()), size_t(d.size())) != 1)
            assinatura.clear();
        else
            assinatura.resize(qsizetype(tamanho));
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(k);
    return QString::fromLatin1(assinatura.toBase64());
}

// Amounts in hundredths (or thousandths) read from "12.34".
int64_t centesimos(const QString& t, int casas = 2) {
    const QString s = t.trimmed();
    const qsizetype ponto = s.indexOf(u'.');
    const QString inteira = ponto < 0 ? s : s.left(ponto);
    QString frac = ponto < 0 ? QString() : s.mid(ponto + 1);
    frac = frac.leftJustified(casas, u'0').left(casas);
    int64_t escala = 1;
    for (int i = 0; i < casas; ++i) escala *= 10;
    return inteira.toLongLong() * escala + frac.toLongLong();
}
QString reais(int64_t c) {
    const QString sinal = c < 0 ? QStringLiteral("-") : QString();
    c = c < 0 ? -c : c;
    return sinal + QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

int digitoModulo11(const QString& chave43) {
    int soma = 0, peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

struct ItemVenda {
    QMap<QString, QString> prod;
    QString obsFisco, imposto;
};

struct Venda {
    QString cnpjAC, signAC, numeroCaixa, cnpjEmit, ie, cRegTribISSQN, indRatISSQN;
    QString destTag, destDoc, destNome, infCpl;
    QList<ItemVenda> itens;
    QList<QPair<QString, QString>> meios;  // cMP, vMP
    bool lida = false;
};

Venda leiaVenda(const QString& xml) {
    Venda v;
    static const QRegularExpression reImposto(QStringLiteral("<imposto>.*?</imposto>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reObs(QStringLiteral("<obsFiscoDet.*?</obsFiscoDet>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QXmlStreamReader r(xml);
    QStringList caminho;
    ItemVenda* item = nullptr;
    QPair<QString, QString> meio;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            caminho << r.name().toString();
            if (r.name() == QLatin1String("det")) {
                v.itens.append(ItemVenda());
                item = &v.itens.last();
            }
            if (r.name() == QLatin1String("infCFe")) v.lida = true;
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("MP")) v.meios << meio;
            caminho.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && caminho.size() >= 2) {
            const QString nome = caminho.last(), pai = caminho[caminho.size() - 2];
            const QString t = r.text().toString();
            if (pai == QLatin1String("ide") && nome == QLatin1String("CNPJ")) v.cnpjAC = t;
            else if (nome == QLatin1String("signAC")) v.signAC = t;
            else if (nome == QLatin1String("numeroCaixa")) v.numeroCaixa = t;
            else if (pai == QLatin1String("emit") && nome == QLatin1String("CNPJ")) v.cnpjEmit = t;
            else if (pai == QLatin1String("emit") && nome == QLatin1String("IE")) v.ie = t;
            else if (nome == QLatin1String("cRegTribISSQN")) v.cRegTribISSQN = t;
            else if (nome == QLatin1String("indRatISSQN")) v.indRatISSQN = t;
            else if (pai == QLatin1String("dest") && nome != QLatin1String("xNome")) v.destTag = nome, v.destDoc = t;
            else if (pai == QLatin1String("dest")) v.destNome = t;
            else if (pai == QLatin1String("prod") && item) item->prod[nome] = t;
            else if (pai == QLatin1String("MP") && nome == QLatin1String("cMP")) meio.first = t;
            else if (pai == QLatin1String("MP") && nome == QLatin1String("vMP")) meio.second = t;
            else if (nome == QLatin1String("infCpl")) v.infCpl = t;
        }
    }
    if (r.hasError()) v.lida = false;
    auto impostos = reImposto.globalMatch(xml);
    for (ItemVenda& i : v.itens) i.imposto = impostos.hasNext() ? impostos.next().captured(0) : QString();
    int n = 0;
    static const QRegularExpression reDet(QStringLiteral("<det .*?</det>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = reDet.globalMatch(xml); it.hasNext() && n < v.itens.size(); ++n) {
        const QRegularExpressionMatch obs = reObs.match(it.next().captured(0));
        if (obs.hasMatch()) v.itens[n].obsFisco = obs.captured(0);
    }
    return v;
}

QString tag(const char* nome, const QString& valor) {
    const QString n = QString::fromLatin1(nome);
    return u'<' + n + u'>' + valor.toHtmlEscaped() + QStringLiteral("</") + n + u'>';
}

QString respostaErro(int sessao, const char* codigo, const QString& mensagem) {
    return sessaoTexto(sessao) + u'|' + QLatin1String(codigo) + QStringLiteral("|1999|") + mensagem + QStringLiteral("||");
}

// A CF-e issued: the signed XML, its key, total and QR signature.
struct Emitido {
    QString xml, chave, total, documento, assinaturaQR, momento, erro;
};

Emitido emitaVenda(const Venda& v, int numero, const CertificadoA1& cert) {
    QSettings s = estado();
    Emitido e;
    const QDateTime agora = QDateTime::currentDateTime();
    const QString serie = s.value(QStringLiteral("Serie"), QStringLiteral("900004019")).toString();
    const QString uf = s.value(QStringLiteral("CodigoUF"), QStringLiteral("35")).toString();
    const QString ambiente = s.value(QStringLiteral("Ambiente"), QStringLiteral("2")).toString();
    const QString cnf = QStringLiteral("%1").arg(numero * 7919 % 1000000, 6, 10, QLatin1Char('0'));
    const QString chave43 = uf + agora.toString(QStringLiteral("yyMM")) + v.cnpjEmit.rightJustified(14, u'0').right(14) +
                            QStringLiteral("59") + serie.rightJustified(9, u'0') +
                            QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) + cnf;
    const int dv = digitoModulo11(chave43);
    e.chave = chave43 + QString::number(dv);
    e.momento = agora.toString(QStringLiteral("yyyyMMddHHmmss"));
    int64_t total = 0, descontos = 0, outros = 0, produtos = 0, pago = 0;
    QString itens;
    for (int n = 0; n < v.itens.size(); ++n) {
        const ItemVenda& i = v.itens[n];
        // Quantity in ten-thousandths times the unit price in thousandths: the product in
        // hundredths, rounded or cut as the item's rule says.
        const __int128 bruto = __int128(centesimos(i.prod.value(QStringLiteral("qCom")), 4)) *
                               centesimos(i.prod.value(QStringLiteral("vUnCom")), 3);
        const bool arredonda = i.prod.value(QStringLiteral("indRegra")) == QLatin1String("A");
        const int64_t vProd = int64_t(arredonda ? (bruto + 50000) / 100000 : bruto / 100000);
        const int64_t vDesc = centesimos(i.prod.value(QStringLiteral("vDesc")));
        const int64_t vOutro = centesimos(i.prod.value(QStringLiteral("vOutro")));
        const int64_t vItem = vProd - vDesc + vOutro;
        produtos += vProd;
        descontos += vDesc;
        outros += vOutro;
        total += vItem;
        itens += QStringLiteral("<det nItem=\"%1\"><prod>").arg(n + 1);
        for (const char* campo : {"cProd", "cEAN", "xProd", "NCM", "CEST", "CFOP", "uCom", "qCom", "vUnCom"})
            if (i.prod.contains(QLatin1String(campo))) itens += tag(campo, i.prod.value(QLatin1String(campo)));
        itens += tag("vProd", reais(vProd)) + tag("indRegra", i.prod.value(QStringLiteral("indRegra")));
        if (vDesc > 0) itens += tag("vDesc", reais(vDesc));
        if (vOutro > 0) itens += tag("vOutro", reais(vOutro));
        itens += tag("vItem", reais(vItem)) + i.obsFisco + QStringLiteral("</prod>") + i.imposto + QStringLiteral("</det>");
    }
    QString pagamentos;
    for (const auto& mp : v.meios) {
        pagamentos += QStringLiteral("<MP>") + tag("cMP", mp.first) + tag("vMP", mp.second) + QStringLiteral("</MP>");
        pago += centesimos(mp.second);
    }
    if (v.itens.isEmpty() || pago < total) {
        e.erro = v.itens.isEmpty() ? QStringLiteral("Nenhum item no CF-e.") : QStringLiteral("Valor dos pagamentos menor que o total.");
        return e;
    }
    e.total = reais(total);
    e.documento = v.destDoc;
    QString xml = QStringLiteral("<CFe><infCFe Id=\"CFe%1\" versao=\"0.07\" versaoDadosEnt=\"0.07\" versaoSB=\"010000\"><ide>")
                      .arg(e.chave);
    xml += tag("cUF", uf) + tag("cNF", cnf) + tag("mod", QStringLiteral("59")) + tag("nserieSAT", serie) +
           tag("nCFe", QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'))) + tag("dEmi", e.momento.left(8)) +
           tag("hEmi", e.momento.mid(8)) + tag("cDV", QString::number(dv)) + tag("tpAmb", ambiente) + tag("CNPJ", v.cnpjAC) +
           tag("signAC", v.signAC) + QStringLiteral("#QR#") + tag("numeroCaixa", v.numeroCaixa) + QStringLiteral("</ide>");
    xml += QStringLiteral("<emit>") + tag("CNPJ", v.cnpjEmit) +
           tag("xNome", s.value(QStringLiteral("RazaoSocial"), QStringLiteral("POSTO DEMONSTRACAO LTDA")).toString()) +
           tag("xFant", s.value(QStringLiteral("NomeFantasia"), QStringLiteral("POSTO DEMONSTRACAO")).toString()) +
           QStringLiteral("<enderEmit>") + tag("xLgr", s.value(QStringLiteral("Logradouro"), QStringLiteral("AV DAS BOMBAS")).toString()) +
           tag("nro", s.value(QStringLiteral("Numero"), QStringLiteral("100")).toString()) +
           tag("xBairro", s.value(QStringLiteral("Bairro"), QStringLiteral("CENTRO")).toString()) +
           tag("xMun", s.value(QStringLiteral("Municipio"), QStringLiteral("SAO PAULO")).toString()) +
           tag("CEP", s.value(QStringLiteral("CEP"), QStringLiteral("01001000")).toString()) + QStringLiteral("</enderEmit>") +
           tag("IE", v.ie.trimmed()) + tag("cRegTrib", s.value(QStringLiteral("RegimeTributario"), QStringLiteral("3")).toString()) +
           (v.cRegTribISSQN.isEmpty() ? QString() : tag("cRegTribISSQN", v.cRegTribISSQN)) + tag("indRatISSQN", v.indRatISSQN) +
           QStringLiteral("</emit><dest>");
    if (!v.destDoc.isEmpty()) xml += tag(v.destTag.toLatin1().constData(), v.destDoc);
    if (!v.destNome.isEmpty()) xml += tag("xNome", v.destNome);
    xml += QStringLiteral("</dest>") + itens + QStringLiteral("<total><ICMSTot>") + tag("vICMS", QStringLiteral("0.00")) +
           tag("vProd", reais(produtos)) + tag("vDesc", reais(descontos)) + tag("vPIS", QStringLiteral("0.00")) +
           tag("vCOFINS", QStringLiteral("0.00")) + tag("vPISST", QStringLiteral("0.00")) +
           tag("vCOFINSST", QStringLiteral("0.00")) + tag("vOutro", reais(outros)) + QStringLiteral("</ICMSTot>") +
           tag("vCFe", e.total) + QStringLiteral("</total><pgto>") + pagamentos + tag("vTroco", reais(pago - total)) +
           QStringLiteral("</pgto><infAdic>") + (v.infCpl.isEmpty() ? QString() : tag("infCpl", v.infCpl)) +
           QStringLiteral("</infAdic></infCFe></CFe>");
    e.assinaturaQR = assineQRCode(cert.chavePem, e.chave + e.momento + e.total + e.documento);
    xml.replace(QStringLiteral("#QR#"), tag("assinaturaQRCODE", e.assinaturaQR));
    QString assinado, erro;
    if (!AssineElementoXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml, QStringLiteral("infCFe"), cert,
                           assinado, erro)) {
        e.erro = QStringLiteral("Falha na assinatura do CF-e: ") + erro;
        return e;
    }
    e.xml = assinado;
    return e;
}

QString respostaFiscal(int sessao, const char* codigo, const QString& mensagem, const Emitido& e) {
    return sessaoTexto(sessao) + u'|' + QLatin1String(codigo) + QStringLiteral("|0000|") + mensagem + QStringLiteral("|||") +
           QString::fromLatin1(e.xml.toUtf8().toBase64()) + u'|' + e.momento + QStringLiteral("|CFe") + e.chave + u'|' +
           e.total + u'|' + e.documento + u'|' + e.assinaturaQR;
}

}  // namespace

SAT_EXPORTA void SATSimulado_DefinaPasta(const char* pasta) {
    std::lock_guard<std::mutex> trava(g_trava);
    g_pasta = QString::fromUtf8(pasta);
    if (!g_pasta.endsWith(u'/')) g_pasta += u'/';
    QDir().mkpath(g_pasta);
}

SAT_EXPORTA const char* ConsultarSAT(int sessao) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    if (falhaLigada("ForaDeOperacao"))
        return responda(QStringLiteral("ConsultarSAT"), sessao,
                        sessaoTexto(sessao) + QStringLiteral("|08098|SAT em processamento. Tente novamente.||"));
    return responda(QStringLiteral("ConsultarSAT"), sessao, sessaoTexto(sessao) + QStringLiteral("|08000|SAT em operação||"));
}

SAT_EXPORTA const char* ConsultarStatusOperacional(int sessao, const char* codigo) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    if (!codigoConfere(codigo))
        return responda(QStringLiteral("ConsultarStatusOperacional"), sessao,
                        sessaoTexto(sessao) + QStringLiteral("|10001|Código de ativação inválido||"));
    QSettings s = estado();
    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // With the tax authority reachable the CF-e waiting go at once.
    if (!falhaLigada("SemComunicacaoSEFAZ")) {
        s.remove(QStringLiteral("PrimeiraPendente"));
        s.remove(QStringLiteral("UltimaPendente"));
        s.setValue(QStringLiteral("UltimaComunicacaoSEFAZ"), agora);
    }
    const int ultimo = s.value(QStringLiteral("UltimoCFe"), 0).toInt();
    const QStringList campos{sessaoTexto(sessao), QStringLiteral("10000"), QStringLiteral("Resposta com Sucesso."),
                             QString(), QString(), s.value(QStringLiteral("Serie"), QStringLiteral("900004019")).toString(),
                             QStringLiteral("DHCP"), QStringLiteral("192.168.0.50"), QStringLiteral("00:11:22:33:44:55"),
                             QStringLiteral("255.255.255.0"), QStringLiteral("192.168.0.1"), QStringLiteral("8.8.8.8"),
                             QStringLiteral("8.8.4.4"), QStringLiteral("CONECTADO"), QStringLiteral("ALTO"),
                             QStringLiteral("2 GB"), QStringLiteral("12 MB"), agora, QStringLiteral("01.00.00"),
                             QStringLiteral("00.07"), QStringLiteral("%1").arg(ultimo, 6, 10, QLatin1Char('0')),
                             s.value(QStringLiteral("PrimeiraPendente")).toString(),
                             s.value(QStringLiteral("UltimaPendente")).toString(),
                             s.value(QStringLiteral("UltimaEmissao")).toString(),
                             s.value(QStringLiteral("UltimaComunicacaoSEFAZ")).toString(),
                             QStringLiteral("20260101"), QStringLiteral("20310101"),
                             falhaLigada("ForaDeOperacao") ? QStringLiteral("2")
                                                           : s.value(QStringLiteral("EstadoOperacao"), 0).toString()};
    return responda(QStringLiteral("ConsultarStatusOperacional"), sessao, campos.join(u'|'));
}

SAT_EXPORTA const char* EnviarDadosVenda(int sessao, const char* codigo, const char* dados) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    const QString comando = QStringLiteral("EnviarDadosVenda");
    if (!codigoConfere(codigo)) return responda(comando, sessao, respostaErro(sessao, "06001", QStringLiteral("Código de ativação inválido.")));
    if (falhaLigada("ForaDeOperacao"))
        return responda(comando, sessao, respostaErro(sessao, "06006", QStringLiteral("SAT bloqueado pelo contribuinte.")));
    const QString forcado = falha("CodigoVenda");
    if (!forcado.isEmpty())
        return responda(comando, sessao, respostaErro(sessao, forcado.toLatin1().constData(), QStringLiteral("Falha simulada.")));
    const Venda v = leiaVenda(texto(dados));
    if (!v.lida) return responda(comando, sessao, respostaErro(sessao, "06010", QStringLiteral("Erro de validação do conteúdo.")));
    CertificadoA1 cert;
    if (!chaveDoSAT(cert)) return responda(comando, sessao, respostaErro(sessao, "06099", QStringLiteral("Erro desconhecido.")));
    QSettings s = estado();
    const int numero = s.value(QStringLiteral("UltimoCFe"), 0).toInt() + 1;
    const Emitido e = emitaVenda(v, numero, cert);
    if (!e.erro.isEmpty()) return responda(comando, sessao, respostaErro(sessao, "06010", e.erro));
    s.setValue(QStringLiteral("UltimoCFe"), numero);
    s.setValue(QStringLiteral("UltimaChave"), e.chave);
    s.setValue(QStringLiteral("UltimaEmissao"), e.momento);
    if (falhaLigada("SemComunicacaoSEFAZ")) {
        if (s.value(QStringLiteral("PrimeiraPendente")).toString().isEmpty())
            s.setValue(QStringLiteral("PrimeiraPendente"), e.chave);
        s.setValue(QStringLiteral("UltimaPendente"), e.chave);
    }
    s.sync();
    const QString resposta =
        respostaFiscal(sessao, "06000", QStringLiteral("Emitido com sucesso + conteúdo notas."), e);
    guardeSessao(sessao, resposta, true);
    anoteJornal(QStringLiteral("CFe %1 %2 %3").arg(numero).arg(e.chave, e.total));
    if (const int ms = falha("AtrasoAposEmitirMs").toInt(); ms > 0) QThread::msleep(ms);
    if (falhaLigada("RespostaPerdida")) return responda(comando, sessao, QString());
    if (falhaLigada("SessaoErrada"))
        return responda(comando, sessao, sessaoTexto(sessao + 1) + resposta.mid(resposta.indexOf(u'|')));
    if (falhaLigada("RespostaIncompleta")) return responda(comando, sessao, resposta.section(u'|', 0, 7));
    return responda(comando, sessao, resposta);
}

SAT_EXPORTA const char* CancelarUltimaVenda(int sessao, const char* codigo, const char* chave, const char* dados) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    const QString comando = QStringLiteral("CancelarUltimaVenda");
    if (!codigoConfere(codigo)) return responda(comando, sessao, respostaErro(sessao, "07001", QStringLiteral("Código de ativação inválido.")));
    if (falhaLigada("CancelamentoRecusado"))
        return responda(comando, sessao,
                        respostaErro(sessao, "07007", QStringLiteral("Tempo limite de 30 minutos para cancelamento do CF-e-SAT excedido.")));
    QSettings s = estado();
    const QString ultima = s.value(QStringLiteral("UltimaChave")).toString();
    if (ultima.isEmpty() || texto(chave) != QStringLiteral("CFe") + ultima)
        return responda(comando, sessao, respostaErro(sessao, "07004", QStringLiteral("Chave de acesso do CF-e a ser cancelado inválida.")));
    const QString pedido = texto(dados);
    if (!pedido.contains(QStringLiteral("chCanc=\"CFe") + ultima))
        return responda(comando, sessao, respostaErro(sessao, "07005", QStringLiteral("Erro de validação do conteúdo.")));
    CertificadoA1 cert;
    if (!chaveDoSAT(cert)) return responda(comando, sessao, respostaErro(sessao, "07099", QStringLiteral("Erro desconhecido.")));
    const int numero = s.value(QStringLiteral("UltimoCFe"), 0).toInt() + 1;
    const QDateTime agora = QDateTime::currentDateTime();
    Emitido e;
    const QString uf = s.value(QStringLiteral("CodigoUF"), QStringLiteral("35")).toString();
    const QString serie = s.value(QStringLiteral("Serie"), QStringLiteral("900004019")).toString();
    const QString chave43 = uf + agora.toString(QStringLiteral("yyMM")) + ultima.mid(6, 14) + QStringLiteral("59") +
                            serie.rightJustified(9, u'0') + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) +
                            QStringLiteral("%1").arg(numero * 7919 % 1000000, 6, 10, QLatin1Char('0'));
    e.chave = chave43 + QString::number(digitoModulo11(chave43));
    e.momento = agora.toString(QStringLiteral("yyyyMMddHHmmss"));
    static const QRegularExpression reTotal(QStringLiteral("<vCFe>([^<]*)</vCFe>"));
    e.total = reTotal.match(sessaoGuardada(s.value(QStringLiteral("UltimaSessaoFiscal")).toInt())).captured(1);
    e.assinaturaQR = assineQRCode(cert.chavePem, e.chave + e.momento);
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe Id=\"CFe%1\" chCanc=\"CFe%2\" "
                                       "versao=\"0.07\"><ide>")
                            .arg(e.chave, ultima) +
                        tag("cUF", uf) + tag("mod", QStringLiteral("59")) + tag("nserieSAT", serie) +
                        tag("nCFe", QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'))) +
                        tag("dEmi", e.momento.left(8)) + tag("hEmi", e.momento.mid(8)) +
                        tag("assinaturaQRCODE", e.assinaturaQR) + QStringLiteral("</ide><emit/><dest/><total>") +
                        tag("vCFe", e.total) + QStringLiteral("</total></infCFe></CFeCanc>");
    QString erro;
    if (!AssineElementoXml(xml, QStringLiteral("infCFe"), cert, e.xml, erro))
        return responda(comando, sessao, respostaErro(sessao, "07099", erro));
    s.setValue(QStringLiteral("UltimoCFe"), numero);
    s.remove(QStringLiteral("UltimaChave"));
    s.sync();
    const QString resposta = respostaFiscal(
        sessao, "07000", QStringLiteral("Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado."), e);
    guardeSessao(sessao, resposta, true);
    if (falhaLigada("CancelamentoRespostaPerdida")) return responda(comando, sessao, QString());
    return responda(comando, sessao, resposta);
}

SAT_EXPORTA const char* ConsultarNumeroSessao(int sessao, const char* codigo, int consultada) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    const QString comando = QStringLiteral("ConsultarNumeroSessao");
    if (!codigoConfere(codigo)) return responda(comando, sessao, sessaoTexto(sessao) + QStringLiteral("|11001|Código de ativação inválido.||"));
    const QString guardada = sessaoGuardada(consultada);
    if (guardada.isEmpty()) return responda(comando, sessao, sessaoTexto(sessao) + QStringLiteral("|11003|Sessão não existe.||"));
    return responda(comando, sessao, guardada);
}

SAT_EXPORTA const char* ConsultarUltimaSessaoFiscal(int sessao, const char* codigo) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    const QString comando = QStringLiteral("ConsultarUltimaSessaoFiscal");
    if (!codigoConfere(codigo)) return responda(comando, sessao, sessaoTexto(sessao) + QStringLiteral("|11001|Código de ativação inválido.||"));
    if (falhaLigada("UltimaSessaoCalada")) return responda(comando, sessao, QString());
    const QString guardada = sessaoGuardada(estado().value(QStringLiteral("UltimaSessaoFiscal"), 0).toInt());
    if (guardada.isEmpty()) return responda(comando, sessao, sessaoTexto(sessao) + QStringLiteral("|11003|Sessão não existe.||"));
    if (falhaLigada("UltimaSessaoCortada")) return responda(comando, sessao, guardada.section(u'|', 0, 5));
    return responda(comando, sessao, guardada);
}

SAT_EXPORTA const char* TesteFimAFim(int sessao, const char* codigo, const char* dados) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    const QString comando = QStringLiteral("TesteFimAFim");
    if (!codigoConfere(codigo)) return responda(comando, sessao, respostaErro(sessao, "09001", QStringLiteral("Código de ativação inválido.")));
    if (!leiaVenda(texto(dados)).lida) return responda(comando, sessao, respostaErro(sessao, "09002", QStringLiteral("Erro na validação do conteúdo.")));
    return responda(comando, sessao, sessaoTexto(sessao) + QStringLiteral("|09000|0000|Emitido com sucesso em modo de teste.||"));
}

SAT_EXPORTA const char* TrocarCodigoDeAtivacao(int sessao, const char* codigo, int opcao, const char* novo,
                                               const char* confirmacao) {
    std::lock_guard<std::mutex> trava(g_trava);
    atrase();
    const QString comando = QStringLiteral("TrocarCodigoDeAtivacao");
    if (!codigoConfere(codigo)) return responda(comando, sessao, respostaErro(sessao, "13001", QStringLiteral("Código de ativação inválido.")));
    const QString n = texto(novo);
    if (n.size() < 8 || n != texto(confirmacao) || (opcao != 1 && opcao != 2))
        return responda(comando, sessao, respostaErro(sessao, "13002", QStringLiteral("Código de ativação inválido.")));
    estado().setValue(QStringLiteral("CodigoAtivacao"), n);
    return responda(comando, sessao, sessaoTexto(sessao) + QStringLiteral("|18000|0000|Código de ativação alterado com sucesso.||"));
}
