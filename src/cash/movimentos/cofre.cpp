#include "cash/movimentos/cofre.h"

#include "cash/bd_caixa.h"
#include "cash/movimentos/cofre_simulado.h"
#include "cash/servicos_caixa.h"
#include "common/arquivos_opcoes.h"
#include "common/rede.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

ServicoCofre* g_servicoCofre = nullptr;

// The service's hosts are ours to choose; only the paths are the makers'.
const QString EnderecoBrinks = QStringLiteral("https://compusafe.brinks.com.br/LatamWsCompusafeReceive/Service.asmx");
const QString NamespaceBrinks = QStringLiteral("https://compusafe.brinks.com.br/cwc");
const QString EnderecoGunnebo = QStringLiteral("http://wsccbrasil.gunnebo.com.br:8087/wsccbrasil/TransactionService.svc?wsdl");
const QString HostProtege = QStringLiteral("cofre.protege.com.br:40589");

// Bounds of what a library or a service may hand back: far above three days of any safe.
constexpr qsizetype MaximoRespostaCofre = 8 * 1024 * 1024;
constexpr int MaximoDepositosCofre = 20000;


bool inteiroCofre(const QString& t, int64_t& n) {
    bool ok = false;
    n = t.trimmed().toLongLong(&ok);
    if (!ok) n = 0;
    return ok;
}
QString numeroSimplesCofre(const QString& t) {
    int64_t n = 0;
    inteiroCofre(t, n);
    return QString::number(n);
}

// Safes write amounts with a decimal point, or with a comma and thousands dots; anything else
// is no amount.
bool valorCofre(const QString& texto, Valor& v) {
    QString t = texto.trimmed();
    if (t.contains(u',')) t.remove(u'.').replace(u',', u'.');
    if (t.isEmpty() || t.count(u'.') > 1) return false;
    for (QChar c : t)
        if (!c.isDigit() && c != u'.' && c != u'-') return false;
    bool ok = false;
    v = TextoToValor(t.replace(u'.', u','), &ok);
    return ok;
}

// The answer as (path of tags, value) pairs, tags in capitals; false when the XML is not whole.
bool paresXMLCofre(const QByteArray& bytes, QList<QPair<QString, QString>>& pares, QString& motivo) {
    QXmlStreamReader x(bytes);
    QStringList pilha;
    bool raiz = false;
    while (!x.atEnd()) {
        switch (x.readNext()) {
            case QXmlStreamReader::StartElement:
                raiz = true;
                pilha << QLatin1Char('<') + x.qualifiedName().toString().toUpper() + QLatin1Char('>');
                break;
            case QXmlStreamReader::EndElement: pilha.removeLast(); break;
            case QXmlStreamReader::Characters:
                if (!x.isWhitespace()) pares.append({pilha.join(QString()), x.text().toString().trimmed()});
                break;
            default: break;
        }
    }
    if (x.hasError()) {
        motivo = QStringLiteral("XML inválido na linha %1 (%2)").arg(x.lineNumber()).arg(x.errorString());
        return false;
    }
    if (!raiz) return motivo = QStringLiteral("resposta sem conteúdo XML"), false;
    return true;
}

struct CampoXMLCofre {
    const char* elemento;
    int campo;
};

// Deposits of the pairs: a pair whose path ends in <inicio><ID> starts one, the pairs under
// <inicio> fill it.
QList<QStringList> depositosXML(const QList<QPair<QString, QString>>& pares, const QString& inicio,
                                std::initializer_list<CampoXMLCofre> campos) {
    QList<QStringList> lista;
    const QString marca = QLatin1Char('<') + inicio + QStringLiteral("><ID>");
    const QString dentro = QLatin1Char('<') + inicio + QLatin1Char('>');
    QStringList* atual = nullptr;
    for (const auto& [caminho, valor] : pares) {
        if (caminho.endsWith(marca)) {
            lista.append(QStringList(14, QString()));
            atual = &lista.last();
        } else if (!caminho.contains(dentro)) {
            atual = nullptr;
        }
        if (!atual) continue;
        const QString elemento = caminho.mid(caminho.lastIndexOf(u'<'));
        for (const CampoXMLCofre& c : campos)
            if (elemento == QLatin1Char('<') + QLatin1String(c.elemento) + QLatin1Char('>')) (*atual)[c.campo] = valor;
    }
    return lista;
}

bool leiaBrinks(const QList<QPair<QString, QString>>& pares, QStringList& depositos, QString& motivo) {
    const QList<QStringList> lidos =
        depositosXML(pares, QStringLiteral("DEPOSITODET"),
                     {{"ID", 0}, {"CODIGOCOFRE", 1}, {"NOME_FUNC", 2}, {"VALOR", 3}, {"NUM_RECIBO", 4},
                      {"NUMEROSERIAL", 5}, {"TIPO_DEPOSITO", 6}, {"DATA_DEPOSITO", 7}, {"HORA_DEPOSITO", 8},
                      {"COD_GTV", 9}, {"DATA_COLETA", 10}, {"HORA_COLETA", 11}, {"ID_DEPOSITO_LEITORA", 12},
                      {"ID_DEPOSITO_ENVELOPE", 13}});
    int64_t anterior = -1;
    for (QStringList f : lidos) {
        int64_t id = 0, recibo = 0, leitora = 0, envelope = 0;
        Valor v;
        if (!inteiroCofre(f[0], id) || !valorCofre(f[3], v))
            return motivo = QStringLiteral("depósito sem identificação ou valor legível"), false;
        // The same deposit listed again right after itself.
        if (id == anterior) continue;
        anterior = id;
        inteiroCofre(f[4], recibo);
        inteiroCofre(f[12], leitora);
        inteiroCofre(f[13], envelope);
        if (recibo <= 0 || v <= Valor() || (leitora <= 0 && envelope <= 0)) continue;
        f[3] = ValorToTexto(v);
        f[9] = numeroSimplesCofre(f[9]);
        f[12] = QString::number(leitora);
        f[13] = QString::number(envelope);
        depositos << f.join(DelimitadorCampos + QString(DelimitadorCampos)).prepend(DelimitadorCampos).append(DelimitadorCampos);
    }
    return true;
}

bool leiaSmartSafe(const QList<QPair<QString, QString>>& pares, QStringList& depositos, QString& motivo) {
    const QList<QStringList> lidos =
        depositosXML(pares, QStringLiteral("MOVIMENTO"),
                     {{"ID", 0}, {"COFRE", 1}, {"NOME_USUARIO", 2}, {"VALOR_MOVIMENTO", 3}, {"REMESSA", 4},
                      {"TIPO_MOVIMENTO", 6}, {"DATA_HORA", 7}});
    for (QStringList f : lidos) {
        int64_t id = 0;
        Valor v;
        if (!inteiroCofre(f[0], id) || !valorCofre(f[3], v))
            return motivo = QStringLiteral("movimento sem identificação ou valor legível"), false;
        if (v <= Valor()) continue;
        const QString dataHora = f[7];
        f[3] = ValorToTexto(v);
        f[5] = f[1];
        f[7] = dataHora.left(8);
        f[8] = dataHora.mid(9, 4);
        f[9] = QStringLiteral("0");
        f[12] = QString::number(id);
        f[13] = QStringLiteral("0");
        depositos << f.join(DelimitadorCampos + QString(DelimitadorCampos)).prepend(DelimitadorCampos).append(DelimitadorCampos);
    }
    return true;
}

QString linhaDeposito(const QStringList& f) {
    QString linha;
    for (const QString& c : f) linha += DelimitadorCampos + c + DelimitadorCampos;
    return linha;
}

// Today's program day number and three days before it, as the requests count them.
int32_t hojeCofre() { return DataToDiaSerial(relogio().agora().toString(QStringLiteral("dd/MM/yyyy"))); }
QString inicioCofre() { return DiaSerialToData(SubtraiaDiasDiaSerial(hojeCofre(), 3)) + QStringLiteral(" 00:00:00"); }

// A deposit whose key repeats one already read is the same deposit listed again.
void retireRepetidos(int tipo, QStringList& depositos) {
    QStringList unicos;
    QSet<QString> vistos;
    for (const QString& l : depositos) {
        const ChaveDepositoCofre c = ChaveDeposito(l, tipo);
        const QString chave = c.codigo + DelimitadorCampos + c.serie + DelimitadorCampos + QString::number(c.numero);
        if (vistos.contains(chave)) continue;
        vistos.insert(chave);
        unicos << l;
    }
    depositos = unicos;
}

// A JSON value as text: numbers written with four decimals at most (amounts) or as integers.
QString textoJSON(const QJsonValue& v) {
    if (v.isString()) return v.toString().trimmed();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'f', 4);
    }
    return {};
}

QString nomeTrocaCofre(const QString& extensao) {
    QString letras;
    for (int i = 0; i < 12; ++i) letras += QChar(u'A' + QRandomGenerator::global()->bounded(26));
    return QStringLiteral("B@_") + letras + u'_' + QString::number(relogio().milissegundos()) + extensao;
}

void apagueTrocasCofre(const QString& pasta, const QString& extensao) {
    const QStringList velhos = QDir(pasta).entryList({QStringLiteral("B@_*") + extensao}, QDir::Files);
    for (const QString& v : velhos) ApagueArquivo(caminho(pasta, v));
}

QStringList pedidoBrinks(const OpcoesCofre& o) {
    const int32_t hoje = DataToDiaSerial(relogio().agora().toString(QStringLiteral("dd/MM/yyyy")));
    const QString de = DiaSerialToData(SubtraiaDiasDiaSerial(hoje, 3)), ate = DiaSerialToData(hoje);
    return {QStringLiteral("HIDDEN"),
            QStringLiteral("MAXTIMEOUT=60"),
            QStringLiteral("URL=") + EnderecoBrinks,
            QStringLiteral("SOAPACTION=") + NamespaceBrinks + QStringLiteral("/listarDepositosDetalhe"),
            QStringLiteral("SOAPMSG=<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"),
            QStringLiteral("SOAPMSG=<soap12:Body>"),
            QStringLiteral("SOAPMSG=<listarDepositosDetalhe xmlns=\"") + NamespaceBrinks + QStringLiteral("\">"),
            QStringLiteral("SOAPMSG=<strNumeroSerial>") + o.codigo + QStringLiteral("</strNumeroSerial>"),
            QStringLiteral("SOAPMSG=<strDataIni>") + de + QStringLiteral("</strDataIni>"),
            QStringLiteral("SOAPMSG=<strDataFim>") + ate + QStringLiteral("</strDataFim>"),
            QStringLiteral("SOAPMSG=<strUsuario>") + o.usuario + QStringLiteral("</strUsuario>"),
            QStringLiteral("SOAPMSG=<strSenha>") + o.senha.trimmed() + QStringLiteral("</strSenha>"),
            QStringLiteral("SOAPMSG=</listarDepositosDetalhe>"),
            QStringLiteral("SOAPMSG=</soap12:Body>"),
            QStringLiteral("SOAPMSG=</soap12:Envelope>"),
            QStringLiteral("USERMSG=Processando, aguarde...")};
}

void mostreSemComunicacao(int tipo) {
    MostreErro(Utf8("Impossível comunicar com o cofre ") + NomeTipoCofre(tipo) +
               Utf8(", verifique as configurações no software gerencial!"));
}

void mostreSerialIncorreto() {
    MostreErro(Utf8("Serial do cofre configurado incorretamente no módulo gerencial, operação cancelada.\rFavor entrar em "
                    "contado com a Pemu Sistemas."));
}

void mostreRespostaRecusada(int tipo, const QString& motivo) {
    frmMain().BDLog(Utf8("Resposta do cofre ") + NomeTipoCofre(tipo) + Utf8(" recusada: ") + motivo, false);
    MostreErro(Utf8("ATENÇÃO\r\rA resposta do cofre ") + NomeTipoCofre(tipo) + Utf8(" está incompleta ou inválida (") +
               motivo + Utf8(").\rNenhuma sangria foi importada dela. Tente novamente!"));
}

// The Protege exchange, noted in LOG_COMUNICACAO_PROTEGE.TXT while the marker LOG_PROTEGE.ON is in
// the program folder; the address there goes without the credentials.
int consulteProtege(const OpcoesCofre& o, QByteArray& corpo) {
    const QString pasta = frmMain().PastaPrograma;
    const int codigo = servicoCofre().consulteHTTP(EnderecoProtege(o), corpo);
    if (corpo.size() > MaximoRespostaCofre) corpo.clear();
    if (QFileInfo::exists(caminho(pasta, QStringLiteral("LOG_PROTEGE.ON")))) {
        QFile resposta(caminho(pasta, QStringLiteral("RespLogProtege.txt")));
        if (resposta.open(QIODevice::WriteOnly | QIODevice::Truncate)) resposta.write(corpo);
        QStringList log{QStringLiteral("URL: ") + EnderecoProtege(o, true), QStringLiteral("RESPOSTA:")};
        log += QString::fromUtf8(corpo).split(QRegularExpression(QStringLiteral("\r?\n")));
        GraveArquivoTexto(caminho(pasta, QStringLiteral("LOG_COMUNICACAO_PROTEGE.TXT")), log.join(QStringLiteral("\r\n")));
    }
    return codigo;
}

// The libraries and the Protege service: the deposits asked and read in one call.
ImportacaoCofre importeDireto(const OpcoesCofre& o, QStringList& depositos) {
    if (o.codigo.trimmed().isEmpty()) {
        mostreSerialIncorreto();
        mostreSemComunicacao(o.tipo);
        return ImportacaoCofre::SemComunicacao;
    }
    const QString alvo = Utf8(" cofre \"") + o.codigo + Utf8("\", aguarde...");
    frmMain().MostrarStatus(Utf8("Requisitando sangrias efetivadas no") + alvo);
    QString motivo;
    bool lida = false;
    if (o.tipo == TipoCofre::Protege) {
        QByteArray corpo;
        const int codigo = consulteProtege(o, corpo);
        if (codigo != 200 || corpo.trimmed().isEmpty()) {
            frmMain().MostrarStatus({});
            mostreSemComunicacao(o.tipo);
            return ImportacaoCofre::SemComunicacao;
        }
        frmMain().MostrarStatus(Utf8("Validando sangrias efetivadas no") + alvo);
        lida = LeiaRespostaProtege(corpo, o.codigo, depositos, motivo);
    } else {
        const bool gunnebo = o.tipo == TipoCofre::Gunnebo;
        QString resultado =
            servicoCofre().biblioteca(o.tipo, gunnebo ? QStringLiteral("fetchTransactionsByStore") : QStringLiteral("Depositos"),
                                      ParametrosBibliotecaCofre(o), gunnebo ? EnderecoGunnebo : QString());
        if (resultado.size() > MaximoRespostaCofre) resultado.clear();
        if (resultado.trimmed().isEmpty() || (!gunnebo && resultado.contains(QLatin1String("ERRO")))) {
            frmMain().MostrarStatus({});
            mostreSemComunicacao(o.tipo);
            return ImportacaoCofre::SemComunicacao;
        }
        frmMain().MostrarStatus(Utf8("Validando sangrias efetivadas no") + alvo);
        lida = LeiaLinhasBibliotecaCofre(resultado, depositos, motivo);
    }
    frmMain().MostrarStatus({});
    if (!lida) {
        mostreRespostaRecusada(o.tipo, motivo);
        return ImportacaoCofre::RespostaRecusada;
    }
    retireRepetidos(o.tipo, depositos);
    for (QString& l : depositos) l = UpperCaseAcentuado(l);
    return ImportacaoCofre::Depositos;
}

}  // namespace

// The deposits SANGRIA_MAIN already holds dropped; none left tells the operator.
static ImportacaoCofre semDepositosRegistrados(int tipo, QStringList& depositos);

QString ParametrosBibliotecaCofre(const OpcoesCofre& o) {
    const QChar s = DelimitadorCampos;
    if (o.tipo == TipoCofre::Gunnebo)
        return s + inicioCofre() + s + s + o.usuario + s + s + o.senha + s + s + o.codigo + s;
    return s + o.chave + s + s + o.codigo + s + s + inicioCofre() + s + s + s;
}

QString EnderecoProtege(const OpcoesCofre& o, bool semCredenciais) {
    const QDateTime agora = relogio().agora();
    const QString inicio = DiaSerialToData(SubtraiaDiasDiaSerial(hojeCofre(), 3));
    // The moments go as YYYY-MM-DD HH:MM.
    const QString de = inicio.mid(6, 4) + u'-' + inicio.mid(3, 2) + u'-' + inicio.left(2) + QStringLiteral(" 00:00");
    const QString ate = agora.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString credenciais =
        semCredenciais ? QStringLiteral("***:***@") : CodifiqueURL(o.usuario) + u':' + CodifiqueURL(o.senha) + u'@';
    return QStringLiteral("http://") + credenciais + HostProtege + QStringLiteral("/Cofre/deposito/?idEquipamento=") +
           CodifiqueURL(o.codigo) + QStringLiteral("&dataInicio=") + CodifiqueURL(de) + QStringLiteral("&DataFim=") +
           CodifiqueURL(ate);
}

bool LeiaLinhasBibliotecaCofre(const QString& resultado, QStringList& depositos, QString& motivo) {
    depositos.clear();
    const QStringList linhas = resultado.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    if (linhas.size() > MaximoDepositosCofre) return motivo = QStringLiteral("depósitos demais na resposta"), false;
    QStringList lidos;
    for (const QString& linha : linhas) {
        if (linha.trimmed().isEmpty()) continue;
        const QString t = linha.trimmed();
        QStringList f;
        SepareCampos(DelimitadorCampos, t, f);
        int64_t recibo = 0, leitora = 0, envelope = 0;
        Valor v;
        if (!t.startsWith(DelimitadorCampos) || !t.endsWith(DelimitadorCampos) || f.size() < 14 || !valorCofre(f[3], v))
            return depositos.clear(), motivo = QStringLiteral("linha de depósito ilegível"), false;
        // Numbers that are no integer count as 0; the deposit still needs one of them.
        inteiroCofre(f[4], recibo);
        inteiroCofre(f[12], leitora);
        inteiroCofre(f[13], envelope);
        if (v <= Valor()) continue;
        if (recibo <= 0 && leitora <= 0 && envelope <= 0)
            return motivo = QStringLiteral("depósito sem identificação"), false;
        f = f.mid(0, 14);
        f[3] = ValorToTexto(v);
        lidos << linhaDeposito(f);
    }
    depositos = lidos;
    return true;
}

bool LeiaRespostaProtege(const QByteArray& corpo, const QString& codigoCofre, QStringList& depositos, QString& motivo) {
    depositos.clear();
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erro);
    if (erro.error != QJsonParseError::NoError)
        return motivo = QStringLiteral("JSON inválido na posição %1 (%2)").arg(erro.offset).arg(erro.errorString()), false;
    QJsonArray objetos;
    if (doc.isArray())
        objetos = doc.array();
    else if (doc.isObject())
        objetos.append(doc.object());
    if (objetos.size() > MaximoDepositosCofre) return motivo = QStringLiteral("depósitos demais na resposta"), false;
    QStringList lidos;
    for (const QJsonValue& item : objetos) {
        if (!item.isObject()) return motivo = QStringLiteral("depósito que não é um objeto"), false;
        // Keys as the service spells them or not.
        QHash<QString, QJsonValue> chaves;
        const QJsonObject o = item.toObject();
        for (auto i = o.begin(); i != o.end(); ++i) chaves.insert(i.key().toLower(), i.value());
        const auto campo = [&](const char* nome) { return textoJSON(chaves.value(QString::fromLatin1(nome).toLower())); };
        Valor automatico, manual;
        int64_t transacao = 0, usuario = 0;
        const QString textoAutomatico = campo("totalDepositoAutomatico"), textoManual = campo("totalDepositoManual");
        if ((!textoAutomatico.isEmpty() && !valorCofre(textoAutomatico, automatico)) ||
            (!textoManual.isEmpty() && !valorCofre(textoManual, manual)) || !inteiroCofre(campo("numeroTransacao"), transacao) ||
            transacao <= 0)
            return motivo = QStringLiteral("depósito sem identificação ou valor legível"), false;
        // The service answers for the safe it was asked about; a deposit of another is no answer.
        const QString equipamento = campo("idEquipamento");
        if (!equipamento.isEmpty() && equipamento.compare(codigoCofre.trimmed(), Qt::CaseInsensitive) != 0)
            return motivo = QStringLiteral("depósito do cofre \"%1\", não do cofre pedido").arg(equipamento.left(20)), false;
        const Valor valor = automatico + manual;
        if (valor <= Valor()) continue;
        QString nome;
        FuncionarioCaixa f;
        if (inteiroCofre(campo("idUsuario"), usuario) && usuario > 0 && cadastrosCaixa().funcionarioPorIndice(int32_t(usuario), f))
            nome = f.Nome;
        // YYYY-MM-DDTHH:MM:SS
        const QString data = campo("data");
        QStringList c(14, QString());
        c[1] = equipamento.isEmpty() ? codigoCofre.trimmed() : equipamento;
        c[2] = nome;
        c[3] = ValorToTexto(valor);
        c[4] = QString::number(transacao);
        c[5] = codigoCofre;
        c[7] = data.mid(8, 2) + u'/' + data.mid(5, 2) + u'/' + data.left(4);
        c[8] = data.mid(11, 2) + u':' + data.mid(14, 2) + u':' + data.mid(17, 2);
        c[9] = c[12] = c[13] = QStringLiteral("0");
        lidos << linhaDeposito(c);
    }
    depositos = lidos;
    return true;
}

QString NomeTipoCofre(int tipo) {
    static const char* const nomes[] = {"BRINKs", "GUNNEBO", "SMARTSAFE", "PENTASIS", "PROTEGE"};
    return tipo >= 0 && tipo <= 4 ? QString::fromLatin1(nomes[tipo]) : QString();
}

OpcoesCofre LeiaOpcoesCofre() {
    OpcoesCofre o;
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169048.PEMU"));
    if (!leitura.lido()) return o;
    const QStringList& l = leitura.linhas;
    const auto chave = [&](const char* nome) { return ReturnRestoItemPrefixo(l, QString::fromLatin1(nome) + '='); };
    o.habilitado = chave("INTEGRACAO_COFRE_HABILITADO").trimmed() == QLatin1String("T");
    o.codigo = chave("INTEGRACAO_COFRE_CODIGOCOFRE").trimmed();
    const QString tipo = chave("TIPO_INTEGRACAO").trimmed();
    o.tipo = tipo.isEmpty() ? TipoCofre::Brinks : TextoToInteiro(tipo);
    switch (o.tipo) {
        case TipoCofre::Brinks: o.usuario = chave("BRINKS_USUARIO"), o.senha = chave("BRINKS_SENHA"); break;
        case TipoCofre::Gunnebo: o.usuario = chave("GUNNEBO_USUARIO"), o.senha = chave("GUNNEBO_SENHA"); break;
        case TipoCofre::SmartSafe: o.chave = chave("SMARTSAFE_CHAVE"); break;
        case TipoCofre::Pentasis: o.chave = chave("PENTASIS_CHAVE"); break;
        case TipoCofre::Protege: o.usuario = chave("PROTEGE_USUARIO"), o.senha = chave("PROTEGE_SENHA"); break;
        default: break;
    }
    return o;
}

QString CampoDepositoCofre(const QString& linha, int campo) { return ReturnCampo(campo, DelimitadorCampos, linha); }

Valor ValorDepositoCofre(const QString& linha) { return TextoToValor(CampoDepositoCofre(linha, 3)); }

ChaveDepositoCofre ChaveDeposito(const QString& linha, int tipo) {
    ChaveDepositoCofre c;
    const auto n = [&](int campo) {
        int64_t v = 0;
        inteiroCofre(CampoDepositoCofre(linha, campo), v);
        return v;
    };
    c.codigo = CampoDepositoCofre(linha, 1);
    if (tipo == TipoCofre::SmartSafe) {
        c.serie = c.codigo;
        c.numero = n(0) > 0 ? n(0) : n(4);
    } else {
        c.serie = CampoDepositoCofre(linha, 5);
        c.numero = n(12) > 0 ? n(12) : n(13) > 0 ? n(13) : n(4);
    }
    return c;
}

bool LeiaRespostaCofre(int tipo, const QString& arquivo, QStringList& depositos, QString& motivo) {
    depositos.clear();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return motivo = QStringLiteral("arquivo de resposta ilegível"), false;
    const QByteArray bytes = f.readAll();
    QList<QPair<QString, QString>> pares;
    if (!paresXMLCofre(bytes, pares, motivo)) return false;
    QStringList lidos;
    const bool ok = tipo == TipoCofre::SmartSafe ? leiaSmartSafe(pares, lidos, motivo) : leiaBrinks(pares, lidos, motivo);
    if (!ok) return false;
    std::stable_sort(lidos.begin(), lidos.end(), [](const QString& a, const QString& b) {
        return CampoDepositoCofre(a, 0).toLongLong() < CampoDepositoCofre(b, 0).toLongLong();
    });
    for (const QString& l : lidos) depositos << UpperCaseAcentuado(l);
    return true;
}

int DepositoRegistrado(const ChaveDepositoCofre& c) {
    ConsultaCaixa q;
    if (!q.crie()) return -1;
    q.prepare(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM SANGRIA_MAIN WHERE BRINKS_ID_DEPOSITO=:ID AND "
                             "BRINKS_NSERIE_COFRE=:SERIE AND BRINKS_COD_COFRE=:COFRE"),
              {{"ID", c.numero}, {"SERIE", c.serie}, {"COFRE", c.codigo}});
    if (!BD().FB_OpenQuery(*q)) return -1;
    return q->eof() ? 0 : 1;
}

bool RetireDepositosRegistrados(int tipo, QStringList& depositos) {
    QStringList novos;
    for (const QString& l : depositos) {
        const int r = DepositoRegistrado(ChaveDeposito(l, tipo));
        if (r < 0) {
            depositos.clear();
            MostreErro(Utf8("Erro SQL ao localizar sangrias já realizadas!"));
            return false;
        }
        if (r == 0) novos << l;
    }
    depositos = novos;
    return true;
}

ServicoCofre& servicoCofre() {
    static CofreSimulado simulado;
    return g_servicoCofre ? *g_servicoCofre : simulado;
}
void instaleServicoCofre(ServicoCofre* servico) { g_servicoCofre = servico; }

// How long an answer file that does not read whole must keep its size to be taken as finished.
constexpr int QuietoRespostaCofreMs = 500;

ImportacaoCofre ImporteDepositosCofre(const OpcoesCofre& o, QStringList& depositos, int limiteSegundos) {
    depositos.clear();
    if (o.tipo < TipoCofre::Brinks || o.tipo > TipoCofre::Protege) {
        mostreSemComunicacao(o.tipo);
        return ImportacaoCofre::SemComunicacao;
    }
    if (o.tipo == TipoCofre::Gunnebo || o.tipo == TipoCofre::Pentasis || o.tipo == TipoCofre::Protege) {
        const ImportacaoCofre r = importeDireto(o, depositos);
        if (r != ImportacaoCofre::Depositos) return r;
        return semDepositosRegistrados(o.tipo, depositos);
    }
    const QString pasta = frmMain().PastaPrograma;
    QString pedido;
    QString resposta;
    apagueTrocasCofre(pasta, QStringLiteral(".XML"));
    if (o.tipo == TipoCofre::Brinks) {
        apagueTrocasCofre(pasta, QStringLiteral(".INI"));
        const QString nome = nomeTrocaCofre(QStringLiteral(".INI"));
        pedido = caminho(pasta, nome);
        resposta = caminho(pasta, QStringLiteral("B@_") + QFileInfo(nome).completeBaseName() + QStringLiteral(".XML"));
        // The request carries the service's password: readable by this user only, gone after the exchange.
        QFile f(pedido);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            f.write(Codec::paraWin1252(pedidoBrinks(o).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0 ||
            !f.flush()) {
            f.close();
            ApagueArquivo(pedido);
            MostreErro(Utf8("Erro em disco ao gravar arquivo temporário para consulta ao servidor BRINKs! Tente "
                            "novamente! Se o problema persistir, entre em contato com a Pemu Sistemas para maiores "
                            "informações!"));
            mostreSemComunicacao(o.tipo);
            return ImportacaoCofre::SemComunicacao;
        }
    } else {
        resposta = caminho(pasta, nomeTrocaCofre(QStringLiteral(".XML")));
    }
    const auto fim = [&] {
        if (!pedido.isEmpty()) ApagueArquivo(pedido);
        // Read once: a later exchange never finds this answer again.
        ApagueArquivo(resposta);
    };
    if (!servicoCofre().requisite(o, pedido, resposta)) {
        fim();
        mostreSemComunicacao(o.tipo);
        return ImportacaoCofre::SemComunicacao;
    }
    QElapsedTimer espera;
    espera.start();
    while (!QFileInfo::exists(resposta)) {
        if (espera.elapsed() >= qint64(limiteSegundos) * 1000) {
            fim();
            mostreSemComunicacao(o.tipo);
            return ImportacaoCofre::SemComunicacao;
        }
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    QString motivo;
    bool lida = LeiaRespostaCofre(o.tipo, resposta, depositos, motivo);
    // The service's program may still be writing it: an answer that does not read whole is read
    // again while it grows, within the limit; one that stopped growing is what it is.
    for (qint64 tamanho = QFileInfo(resposta).size(); !lida && espera.elapsed() < qint64(limiteSegundos) * 1000;) {
        QElapsedTimer quieto;
        quieto.start();
        while (quieto.elapsed() < QuietoRespostaCofreMs) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        const qint64 agora = QFileInfo(resposta).size();
        if (agora == tamanho) break;
        tamanho = agora;
        lida = LeiaRespostaCofre(o.tipo, resposta, depositos, motivo);
    }
    fim();
    if (!lida) {
        mostreRespostaRecusada(o.tipo, motivo);
        return ImportacaoCofre::RespostaRecusada;
    }
    return semDepositosRegistrados(o.tipo, depositos);
}

static ImportacaoCofre semDepositosRegistrados(int tipo, QStringList& depositos) {
    if (!RetireDepositosRegistrados(tipo, depositos)) return ImportacaoCofre::RespostaRecusada;
    if (depositos.isEmpty()) {
        MostreErro(Utf8("ATENÇÃO\r\rNÃO existem sangrias pendentes no cofre ") + NomeTipoCofre(tipo) +
                   Utf8(" para registro no sistema!") + u'\r' +
                   Utf8("Registre novas sangrias MANUALMENTE SOMENTE se estiver em modo de CONTINGÊNCIA, ou seja,") +
                   u'\r' + Utf8("problema no cofre ou na rede de comunicação!"));
        return ImportacaoCofre::Nenhum;
    }
    return ImportacaoCofre::Depositos;
}
