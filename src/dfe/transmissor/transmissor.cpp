#include "dfe/transmissor/transmissor.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/trava_rede.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "dfe/externo/assinatura_xml.h"
#include "dfe/externo/configuracao_dfe.h"
#include "dfe/externo/servidores_sefaz.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "dfe/transmissor/chaves_enviadas.h"
#include "dfe/transmissor/mensagens_sefaz.h"
#include "dfe/transmissor/respostas_sefaz.h"

#include <libxml/tree.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

const QChar separadorCampos(0x00FE);

std::function<void(int32_t, const QString&)>& passoGravacaoTransmissor() {
    static std::function<void(int32_t, const QString&)> passo;
    return passo;
}

bool graveCampoTransmissor(int32_t id, const QString& coluna, const ValorSQL& valor) {
    if (passoGravacaoTransmissor()) passoGravacaoTransmissor()(id, coluna);
    return DFe_AtualizeCampo(id, coluna, valor, QStringLiteral("PEMUNFCe"));
}

// ---- Command line -------------------------------------------------------------------------

const QRegularExpression& chavesLinha() {
    static const QRegularExpression r(
        QStringLiteral("(?:^|\\s)/(CONFIG:|TIMEOUT:|IDADE-ENVIO:|ENV-NOTASEGURA:?|ENV\\b|CON-QUEBRA\\b|CON\\b|CAN\\b|"
                       "INU-QUEBRA\\b|REV-CFOP\\b|NFCE:|NFE:|SERIE:|NUMERONF:|CHAVE_ACESSO:)"),
        QRegularExpression::CaseInsensitiveOption);
    return r;
}

// ---- The outcome of an operation ----------------------------------------------------------

struct ResultadoTransmissao {
    bool gravar = true;  // false: the row is left as it was (only the message written)
    int status = 0;
    QString mensagem, xmlRetorno, protocolo, chave;
};

// The layout wants the offset written out ("-03:00", "+00:00"); Qt writes "Z" for UTC, which the
// authority's schema refuses on a machine kept in UTC.
QString agoraIsoSefaz() {
    const QDateTime agora = DFe_AgoraNaEstacao();
    const int deslocamento = agora.offsetFromUtc();
    const int minutos = std::abs(deslocamento) / 60;
    return agora.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + QChar(deslocamento < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The authority's answer in the words of the row's message.
QString motivoSefaz(const QString& cStat, const QString& xMotivo) {
    return QStringLiteral("Rejeição ") + cStat + QStringLiteral(": ") + xMotivo;
}

bool cStatDenegado(int c) { return c == 110 || c == 205 || c == 301 || c == 302 || c == 303; }
bool cStatAutorizado(int c) { return c == 100 || c == 150; }
bool cStatDuplicidade(int c) { return c == 204 || c == 539; }

// ---- The context of one run: configuration, servers, certificate ----------------------------

class Execucao {
public:
    Execucao(const ParametrosTransmissor& p, const FabricaCanalSefaz& fabrica) : p_(p), fabrica_(fabrica) {}

    int rode();

private:
    bool leiaConfiguracao(QString& erro);
    bool prepare(QString& erro);
    RespostaSefaz chame(const char* servico, const QString& mensagem, QString& erro);
    // A configuration without the station's UF (company data not loaded) takes the document's
    // own: the first two digits of its key are its UF's IBGE code, which the server list accepts.
    void ufDaChave(const QString& chave) {
        if (uf_.isEmpty() && chave.size() == 44) uf_ = chave.left(2);
    }
    int tempoRestante() const {
        return std::max(1000, p_.tempoLimiteMs - static_cast<int>(relogioExecucao_.elapsed()));
    }

    int envie();
    int consulte();
    int cancele();
    int inutilizeQuebra(int serie, int numero, const QString& prefixoMensagem = {});
    int consulteQuebra();
    int envieNotaSegura();
    int reviseCFOP();

    // A protNFe read for the key sent: its cStat and protocol, or why it is none of this
    // document's (another key, another environment, an authorisation without a protocol).
    struct Protocolo {
        _xmlNode* no = nullptr;
        int cStat = 0;
        QString nProt, xMotivo, digVal, erro;
        bool valido() const { return no && erro.isEmpty(); }
    };
    Protocolo leiaProtocolo(_xmlNode* protNFe, const QString& chave) const;
    // Why an authorisation or denial is not of the document signed: its digVal is another
    // content's digest. Empty when it is this document's (or either digest is missing).
    static QString erroDigest(const QString& nfe, const Protocolo& p);
    // The environment a message answers for, against the one this run sends to; empty when equal.
    QString erroAmbiente(_xmlNode* no) const;

    // The consultation of a key: its reply's cStat (0 when the reply is unusable or speaks of
    // something else, the reason in `erro`) and its protocol.
    struct Consulta {
        RespostaSefaz resposta;
        MensagemSefaz mensagem;
        int cStat = 0;
        QString xMotivo, erro;
        Protocolo protocolo;
    };
    Consulta consulteChave(const QString& chave);

    // The document as it went out: the row's request numbered and signed as a send does it (the
    // signature is the same for the same bytes), for a row whose request was left unsigned.
    QString documentoEnviado(const DadosDFe& d);

    // The outcome of a protocol of this document: authorised or denied with its nfeProc; one
    // whose nfeProc cannot be built stays unknown (time-out), to be consulted again.
    ResultadoTransmissao autorizado(const QString& nfe, const Protocolo& p, bool contingencia) const;
    bool graveResultado(int32_t id, const ResultadoTransmissao& r);
    // A protocol of our key that is not of the row in hand (`emMaos`): the other row of the queue
    // whose document it is gets the authority's outcome. Its ID, 0 when no single row's document is it.
    int32_t assenteOutroDocumento(const QString& chave, const Protocolo& p, int32_t emMaos);
    void registreRejeicao(const QString& chave, int cStat, const QString& xMotivo);
    void reporteQuebras(const DadosDFe& d, int status);
    bool graveQuebra(const QString& coluna, const ValorSQL& valor);
    int32_t insiraInutilizada(int serie, int numero, const QString& xmlRetorno, const QString& protocolo,
                              const QString& mensagem);

    ParametrosTransmissor p_;
    FabricaCanalSefaz fabrica_;
    QString configuracao_;
    int ambiente_ = 2;
    QString uf_, cnpj_;
    ServidoresSefaz servidores_;
    CertificadoA1 certificado_;
    std::unique_ptr<CanalSefaz> canal_;
    QElapsedTimer relogioExecucao_;
};

// The spooler writes one file per start in the temporary folder, with the CSC and passwords in
// it: once read, or left unread by a run that does nothing, it has no further use.
void removaConfiguracaoDoSpooler(const QString& arquivo) {
    if (!frmMain().PastaTemp.isEmpty() && QFileInfo(arquivo).absoluteDir() == QDir(frmMain().PastaTemp))
        QFile::remove(arquivo);
}

bool Execucao::leiaConfiguracao(QString& erro) {
    relogioExecucao_.start();
    QString arquivo = p_.arquivoConfiguracao;
    arquivo.replace(u'\\', u'/');
    QFile f(encontreArquivo(arquivo));
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Arquivo de configuração não encontrado: ") + p_.arquivoConfiguracao;
        return false;
    }
    configuracao_ = Codec::deWin1252(f.readAll());
    f.close();
    removaConfiguracaoDoSpooler(f.fileName());
    return true;
}

bool Execucao::prepare(QString& erro) {
    if (!leiaConfiguracao(erro)) return false;
    ambiente_ = ValorConfiguracaoDFe(configuracao_, QStringLiteral("Ambiente")).trimmed() == QLatin1String("1") ? 1 : 2;
    uf_ = ValorConfiguracaoDFe(configuracao_, QStringLiteral("UF")).trimmed().toUpper();
    cnpj_ = ValorConfiguracaoDFe(configuracao_, QStringLiteral("CNPJ")).remove(QRegularExpression(QStringLiteral("\\D")));
    QString lista = ValorConfiguracaoDFe(configuracao_, ambiente_ == 1 ? QStringLiteral("ArquivoServidoresProd")
                                                                       : QStringLiteral("ArquivoServidoresHom"))
                        .trimmed();
    lista.replace(u'\\', u'/');
    if (!lista.isEmpty() && QDir::isRelativePath(lista)) lista = caminho(PastaEstacaoDFe(), lista);
    if (!servidores_.carregue(lista, erro)) return false;
    if (!CarregueCertificadoA1(PastaCertificadosDFe(PastaEstacaoDFe()),
                               ValorConfiguracaoDFe(configuracao_, QStringLiteral("NomeCertificado")), QString(),
                               certificado_, erro))
        return false;
    if (certificado_.validoAte.isValid() && certificado_.validoAte < relogio().agora()) {
        erro = QStringLiteral("Certificado digital vencido em ") +
               certificado_.validoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
        return false;
    }
    QString ac = servidores_.url(QStringLiteral("GERAL"), QStringLiteral("ArquivoAC")).trimmed();
    ac.replace(u'\\', u'/');
    if (!ac.isEmpty() && QDir::isRelativePath(ac)) ac = caminho(PastaEstacaoDFe(), ac);
    canal_ = fabrica_ ? fabrica_(certificado_, ac) : std::make_unique<CanalSefazHttps>(certificado_, ac);
    return true;
}

RespostaSefaz Execucao::chame(const char* servico, const QString& mensagem, QString& erro) {
    const QString url = servidores_.url(uf_, QString::fromLatin1(servico));
    if (url.isEmpty()) {
        RespostaSefaz r;
        r.situacao = RespostaSefaz::SemConexao;
        r.erro = erro = QStringLiteral("Serviço ") + QString::fromLatin1(servico) +
                        QStringLiteral(" não configurado para a UF ") + uf_;
        return r;
    }
    RespostaSefaz r = canal_->envie(url, AcaoSoapSefaz(QString::fromLatin1(servico)),
                                    EnvelopeSoapSefaz(QString::fromLatin1(servico), mensagem), tempoRestante());
    erro = r.erro;
    GraveLogTransmissor(QStringLiteral("ID %1 %2: %3").arg(p_.id).arg(QString::fromLatin1(servico),
                        r.situacao == RespostaSefaz::Respondida
                            ? QStringLiteral("HTTP %1, %2 caracteres").arg(r.statusHttp).arg(r.corpo.size())
                            : r.erro));
    return r;
}

QString Execucao::erroAmbiente(_xmlNode* no) const {
    const QString tpAmb = MensagemSefaz::texto(no, {"tpAmb"});
    if (tpAmb == QString::number(ambiente_)) return {};
    return QStringLiteral("resposta do ambiente %1, pedido no ambiente %2").arg(tpAmb).arg(ambiente_);
}

Execucao::Protocolo Execucao::leiaProtocolo(_xmlNode* protNFe, const QString& chave) const {
    Protocolo p;
    p.no = protNFe;
    _xmlNode* inf = MensagemSefaz::filho(protNFe, "infProt");
    if (!inf) {
        p.erro = QStringLiteral("resposta sem protocolo (protNFe) do documento");
        return p;
    }
    p.cStat = MensagemSefaz::texto(inf, {"cStat"}).toInt();
    p.nProt = MensagemSefaz::texto(inf, {"nProt"});
    p.xMotivo = MensagemSefaz::texto(inf, {"xMotivo"});
    p.digVal = MensagemSefaz::texto(inf, {"digVal"}).trimmed();
    const QString chNFe = MensagemSefaz::texto(inf, {"chNFe"});
    if (chNFe != chave) p.erro = QStringLiteral("protocolo de outra chave de acesso (%1)").arg(chNFe);
    else if (MensagemSefaz::texto(inf, {"tpAmb"}) != QString::number(ambiente_))
        p.erro = QStringLiteral("protocolo do ambiente %1, pedido no ambiente %2").arg(MensagemSefaz::texto(inf, {"tpAmb"})).arg(ambiente_);
    else if ((cStatAutorizado(p.cStat) || cStatDenegado(p.cStat)) && p.nProt.isEmpty())
        p.erro = QStringLiteral("situação %1 sem número de protocolo").arg(p.cStat);
    return p;
}

QString Execucao::erroDigest(const QString& nfe, const Protocolo& p) {
    if (!cStatAutorizado(p.cStat) && !cStatDenegado(p.cStat)) return {};
    const QString digest = DigestDocumentoSefaz(nfe);
    if (p.digVal.isEmpty() || digest.isEmpty() || p.digVal == digest) return {};
    return QStringLiteral("protocolo de outro documento (digVal %1, documento assinado %2)").arg(p.digVal, digest);
}

QString Execucao::documentoEnviado(const DadosDFe& d) {
    QString nfe = d.XML_PEDIDO;
    if (nfe.contains(QLatin1String("[CH]")) && d.NUMERONF > 0) {
        QString chave;
        nfe = DFe_PreenchaNumeroXML(nfe, d.NUMERONF, chave);
    }
    if (DocumentoAssinadoSefaz(nfe)) return nfe;
    QString assinado, erro;
    if (AssineElementoXml(nfe, QStringLiteral("infNFe"), certificado_, assinado, erro)) return assinado;
    GraveLogTransmissor(QStringLiteral("ID %1: documento não assinado para o XML autorizado: %2").arg(p_.id).arg(erro));
    return nfe;
}

Execucao::Consulta Execucao::consulteChave(const QString& chave) {
    Consulta c;
    c.resposta = chame(ServicoSefaz::Consulta, MensagemConsSitNFe(ambiente_, chave), c.erro);
    if (c.resposta.situacao != RespostaSefaz::Respondida) return c;
    c.mensagem = LeiaMensagemSefaz(c.resposta.corpo, QString::fromLatin1(ServicoSefaz::Consulta), "retConsSitNFe",
                                   "retConsSitNFe_v4.00.xsd");
    const auto invalida = [&](const QString& motivo) {
        c.cStat = 0;
        c.erro = QStringLiteral("Resposta inválida da SEFAZ à consulta (HTTP %1): ").arg(c.resposta.statusHttp) + motivo;
        return c;
    };
    if (!c.mensagem) return invalida(c.mensagem.erro);
    _xmlNode* ret = c.mensagem.raiz();
    if (const QString amb = erroAmbiente(ret); !amb.isEmpty()) return invalida(amb);
    const QString chNFe = MensagemSefaz::texto(ret, {"chNFe"});
    if (chNFe != chave) return invalida(QStringLiteral("consulta respondida para outra chave (%1)").arg(chNFe));
    c.cStat = MensagemSefaz::texto(ret, {"cStat"}).toInt();
    c.xMotivo = MensagemSefaz::texto(ret, {"xMotivo"});
    if (_xmlNode* prot = MensagemSefaz::filho(ret, "protNFe")) {
        c.protocolo = leiaProtocolo(prot, chave);
        if (!c.protocolo.erro.isEmpty()) return invalida(c.protocolo.erro);
    }
    return c;
}

ResultadoTransmissao Execucao::autorizado(const QString& nfe, const Protocolo& p, bool contingencia) const {
    ResultadoTransmissao r;
    r.chave = MensagemSefaz::texto(p.no, {"infProt", "chNFe"});
    QString erro;
    if (!MonteNfeProcSefaz(nfe, p.no, r.xmlRetorno, erro)) {
        // The authority's word is known but cannot be kept whole: left for the consultation.
        GraveLogTransmissor(QStringLiteral("ID %1: %2").arg(p_.id).arg(erro));
        r.xmlRetorno.clear();
        r.status = contingencia ? StatusDFe::EmitidoContingencia : StatusDFe::TimeOut;
        r.mensagem = QStringLiteral("Documento %1 pela SEFAZ (protocolo %2), mas o XML autorizado não pôde ser montado: ")
                         .arg(cStatDenegado(p.cStat) ? QStringLiteral("denegado") : QStringLiteral("autorizado"), p.nProt) +
                     erro;
        return r;
    }
    r.status = cStatDenegado(p.cStat) ? StatusDFe::UsoDenegado
                                      : (contingencia ? StatusDFe::ContingenciaTransmitido : StatusDFe::Emitido);
    r.protocolo = p.nProt;
    r.mensagem = QString::number(p.cStat) + QStringLiteral(" - ") + p.xMotivo;
    return r;
}

bool Execucao::graveResultado(int32_t id, const ResultadoTransmissao& r) {
    // One statement: a status without its protocol is a document nobody can cancel, and a
    // station giving up on the row at the same moment must not tear it. Unwritten, the row keeps
    // the status it had, for the time-out pass to ask about.
    std::vector<CampoDFe> campos;
    if (!r.xmlRetorno.isEmpty()) campos.push_back({QStringLiteral("XML_RETORNO"), r.xmlRetorno});
    if (!r.chave.isEmpty()) campos.push_back({QStringLiteral("CHAVE_ACESSO"), r.chave.left(44)});
    if (!r.protocolo.isEmpty()) campos.push_back({QStringLiteral("PROTOCOLO_AUTORIZACAO"), r.protocolo.left(15)});
    campos.push_back({QStringLiteral("MENSAGEM_ERRO"), r.mensagem.left(512)});
    if (r.gravar) campos.push_back({QStringLiteral("STATUS"), r.status});
    if (passoGravacaoTransmissor()) {
        for (const CampoDFe& c : campos) {
            if (r.gravar && c.coluna == QLatin1String("STATUS"))
                passoGravacaoTransmissor()(id, QStringLiteral("SPOOLER_DATAHORA_FIM"));
            passoGravacaoTransmissor()(id, c.coluna);
        }
    }
    const bool ok = DFe_AtualizeCampos(id, campos, r.gravar, QStringLiteral("PEMUNFCe"));
    if (r.gravar)
        GraveLogTransmissor(ok ? QStringLiteral("ID %1: STATUS %2 (%3)").arg(id).arg(r.status).arg(r.mensagem)
                               : QStringLiteral("ID %1: STATUS %2 (%3) não gravado").arg(id).arg(r.status).arg(r.mensagem));
    return ok;
}

int32_t Execucao::assenteOutroDocumento(const QString& chave, const Protocolo& p, int32_t emMaos) {
    if (!p.valido() || !(cStatAutorizado(p.cStat) || cStatDenegado(p.cStat))) return 0;
    std::vector<std::pair<DadosDFe, QString>> seus;
    for (const DadosDFe& d : DFe_OutrosDocumentosDaChave(chave, emMaos)) {
        QString enviado = documentoEnviado(d);
        if (erroDigest(enviado, p).isEmpty()) seus.emplace_back(d, enviado);
    }
    // A protocol without its digest cannot tell two documents of one key apart.
    if (seus.size() != 1) return 0;
    const auto& [d, enviado] = seus.front();
    ResultadoTransmissao r = autorizado(enviado, p, d.TP_EMIS == 9 || d.TP_EMIS == 5);
    if (r.xmlRetorno.isEmpty()) return 0;
    if (r.chave.isEmpty()) r.chave = chave;
    GraveLogTransmissor(QStringLiteral("ID %1: chave %2 da SEFAZ é do documento ID %3 (status %4)")
                            .arg(p_.id).arg(chave).arg(d.INDEXFIELD).arg(d.STATUS));
    return graveResultado(d.INDEXFIELD, r) ? d.INDEXFIELD : 0;
}

bool Execucao::graveQuebra(const QString& coluna, const ValorSQL& valor) {
    static const QSet<QString> colunas{QStringLiteral("DFE_MAIN"), QStringLiteral("STATUS"),
                                       QStringLiteral("DATA_RECUPERACAO"), QStringLiteral("MSG_RESPOSTA"),
                                       QStringLiteral("DATAHORA_ULT_TENTATIVA")};
    if (!colunas.contains(coluna)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update DFE_QUEBRA_SEQ set %1 = :%1 where INDEXFIELD = :INDEXFIELD").arg(coluna));
    q->parametro(coluna, valor);
    q->parametro(QStringLiteral("INDEXFIELD"), p_.id);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

int32_t Execucao::insiraInutilizada(int serie, int numero, const QString& xmlRetorno, const QString& protocolo,
                                    const QString& mensagem) {
    const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("DFE_MAIN_G1"));
    if (id <= 0) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // One statement: the voided number's row is whole or absent.
    q->definaSQL(QStringLiteral(
        "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
        "SOLICITACAO_DATAHORA, SPOOLER_DATAHORA_INICIO, SPOOLER_DATAHORA_FIM, TP_AMB, TP_EMIS, XML_PEDIDO, "
        "XML_RETORNO, PROTOCOLO_AUTORIZACAO, MENSAGEM_ERRO) values (:INDEXFIELD, :MODELO, :SERIE, :NUMERONF, "
        ":STATUS, :NOME_SPOOLER, :SOLICITACAO_ESTACAO, :AGORA, :AGORA2, :AGORA3, :TP_AMB, 1, :XML_PEDIDO, "
        ":XML_RETORNO, :PROTOCOLO, :MENSAGEM)"));
    const QDateTime agora = relogio().agora();
    const QString maquina = frmMain().NomeMaquina.left(30);
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    q->parametro(QStringLiteral("MODELO"), p_.nfe ? 55 : 65);
    q->parametro(QStringLiteral("SERIE"), serie);
    q->parametro(QStringLiteral("NUMERONF"), numero);
    q->parametro(QStringLiteral("STATUS"), StatusDFe::Inutilizado);
    q->parametro(QStringLiteral("NOME_SPOOLER"), maquina);
    q->parametro(QStringLiteral("SOLICITACAO_ESTACAO"), maquina);
    q->parametro(QStringLiteral("AGORA"), agora);
    q->parametro(QStringLiteral("AGORA2"), agora);
    q->parametro(QStringLiteral("AGORA3"), agora);
    q->parametro(QStringLiteral("TP_AMB"), ambiente_);
    q->parametro(QStringLiteral("XML_PEDIDO"), QString());
    q->parametro(QStringLiteral("XML_RETORNO"), DFe_BytesXML(xmlRetorno));
    q->parametro(QStringLiteral("PROTOCOLO"), protocolo.left(15));
    q->parametro(QStringLiteral("MENSAGEM"), mensagem.left(512));
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) ? id : 0;
}

// ---- Breaks in the numbering --------------------------------------------------------------

// A number spent without a document (rejected after being consumed), or numbers skipped between
// this document and the last one before it, go to the break file of the share folder, where the
// PDV server's break thread loads them. Numbers of today at 902 or 911 are not breaks: the next
// document of the day takes them over.
// The authority's rejections of the station's documents, which the sale closing counts before it
// offers to issue again (too many in an hour get the station blocked), stamped with the database
// server's clock that the tills count on. A row not written is only logged: the outcome of the
// document does not depend on it.
void Execucao::registreRejeicao(const QString& chave, int cStat, const QString& xMotivo) {
    const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("GEN_DFE_HISTORICO_REJEICAO"));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("insert into DFE_HISTORICO_REJEICAO (INDEXFIELD, INDEXFIELD_DFE_MAIN, ORIGEM, "
                                "DATAHORA_REJEICAO, CHAVE_ACESSO, REJEICAO, MENSAGEM) values (:INDEXFIELD, "
                                ":INDEXFIELD_DFE_MAIN, 0, current_timestamp, :CHAVE_ACESSO, :REJEICAO, :MENSAGEM)"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    q->parametro(QStringLiteral("INDEXFIELD_DFE_MAIN"), p_.id);
    q->parametro(QStringLiteral("CHAVE_ACESSO"), chave.left(44));
    q->parametro(QStringLiteral("REJEICAO"), cStat);
    q->parametro(QStringLiteral("MENSAGEM"), xMotivo.left(255));
    if (id <= 0 || !BD().FB_EXECSQLPROTECTED_Query(*q, *t))
        GraveLogTransmissor(QStringLiteral("ID %1: rejeição %2 não registrada no histórico.").arg(p_.id).arg(cStat));
}

void Execucao::reporteQuebras(const DadosDFe& d, int status) {
    const bool consumido = status == StatusDFe::Emitido || status == StatusDFe::ContingenciaTransmitido ||
                           status == StatusDFe::UsoDenegado || status == StatusDFe::RejeitadoConsumida;
    if (!consumido || d.NUMERONF <= 0) return;
    constexpr int janela = 20;
    // The numbers below this one that a document holds (or may still take), with its ID.
    QMap<int, int32_t> ocupados;
    int menor = 0;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "select INDEXFIELD, NUMERONF, STATUS, SOLICITACAO_DATAHORA from DFE_MAIN where MODELO = :MODELO and "
            "SERIE = :SERIE and NUMERONF >= :DE and NUMERONF < :ATE"));
        q->parametro(QStringLiteral("MODELO"), d.MODELO);
        q->parametro(QStringLiteral("SERIE"), d.SERIE);
        q->parametro(QStringLiteral("DE"), std::max(1, d.NUMERONF - janela));
        q->parametro(QStringLiteral("ATE"), d.NUMERONF);
        if (!BD().FB_OpenQuery(*q)) return;
        for (; !q->eof(); q->proximo()) {
            const int st = q->campo(QStringLiteral("STATUS")).inteiro();
            const int n = q->campo(QStringLiteral("NUMERONF")).inteiro();
            menor = menor == 0 ? n : std::min(menor, n);
            if (!StatusDFe::final(st) || st >= 1000) ocupados.insert(n, q->campo(QStringLiteral("INDEXFIELD")).inteiro());
        }
        q->feche();
        t->confirme();
    }
    // The lowest number the window shows bounds the search: with none in it (the series' first
    // documents) nothing below is taken for a break. A number the authority did not consume (902,
    // 911) below this consumed one is never given out again (the numbers only go up): a break too.
    QList<int> quebras;
    for (int n = menor; n > 0 && n < d.NUMERONF; ++n)
        if (!ocupados.contains(n)) quebras << n;
    const auto anterior = ocupados.lowerBound(d.NUMERONF);
    const int32_t idAnterior = anterior == ocupados.begin() ? 0 : std::prev(anterior).value();
    if (status == StatusDFe::RejeitadoConsumida) quebras << d.NUMERONF;
    if (quebras.isEmpty()) return;

    OpcoesTravaRede opcoes;
    opcoes.pasta = frmMain().PastaShare;
    opcoes.aguardar = true;
    QDir().mkpath(frmMain().PastaShare);
    TravaArquivoControle trava(QStringLiteral("DFE_QUEBRA_SEQ"), opcoes);
    // Without the lock the break thread may be taking the file away under the append.
    if (!trava) {
        GraveLogTransmissor(QStringLiteral("Arquivo de quebras de sequência ocupado; quebras não gravadas."));
        return;
    }
    // A number is reported once: not again while its line waits in the file for the break
    // thread, nor once the thread has it in its table.
    const QString arquivo = caminho(frmMain().PastaShare, QStringLiteral("DFE_QUEBRA_SEQ.PEMU"));
    QSet<int> pendentes;
    if (QFile f(arquivo); f.open(QIODevice::ReadOnly)) {
        for (const QString& linha : Codec::deWin1252(f.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                         Qt::SkipEmptyParts)) {
            QStringList campos;
            SepareCamposMinimo(DelimitadorCampos, linha, campos, 7);
            if (campos[2].trimmed().toInt() == d.SERIE) pendentes.insert(campos[3].trimmed().toInt());
        }
    }
    QStringList linhas;
    for (int numero : quebras) {
        if (pendentes.contains(numero)) continue;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select first 1 INDEXFIELD from DFE_QUEBRA_SEQ where SERIE = :SERIE and NUMERO = :NUMERO"));
        q->parametro(QStringLiteral("SERIE"), d.SERIE);
        q->parametro(QStringLiteral("NUMERO"), numero);
        if (!BD().FB_OpenQuery(*q)) continue;
        const bool conhecida = !q->eof();
        q->feche();
        t->confirme();
        if (conhecida) continue;
        const int32_t id = BD().FB_ProximoGenIDServidor(QStringLiteral("DFE_QUEBRA_SEQ_G1"));
        if (id <= 0) continue;
        const QString fe(separadorCampos);
        linhas << fe + QString::number(id) + fe + fe + QString::number(d.MODELO) + fe + fe + QString::number(d.SERIE) + fe +
                      fe + QString::number(numero) + fe + fe + QString::number(ReturnDiaSerialHoje()) + fe + fe +
                      QString::number(idAnterior) + fe + fe + QString::number(d.INDEXFIELD) + fe;
        GraveLogTransmissor(QStringLiteral("Quebra de sequência: série %1 número %2 (quebra %3)").arg(d.SERIE).arg(numero).arg(id));
    }
    if (linhas.isEmpty()) return;
    // The breaks' ids are drawn already: their lines are on the disk before anything goes on.
    if (!anexeLinhasSincronizadas(arquivo, linhas))
        GraveLogTransmissor(QStringLiteral("Falha ao gravar o arquivo de quebras de sequência."));
}

// ---- Send ---------------------------------------------------------------------------------

int Execucao::envie() {
    DadosDFe d;
    if (!DFe_RetorneDados(p_.id, d)) return SaidaTransmissor::SemResultado;
    const bool contingencia = d.TP_EMIS == 9 || d.TP_EMIS == 5;
    ResultadoTransmissao r;
    r.chave = d.CHAVE_ACESSO;
    const auto falhaSemEnvio = [&](const QString& motivo) {
        r.status = contingencia ? StatusDFe::EmitidoContingencia : StatusDFe::ErroConfiguracao;
        r.mensagem = motivo;
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    };
    QString erro;
    if (!prepare(erro)) return falhaSemEnvio(erro);
    QString nfe = d.XML_PEDIDO;
    if (!DocumentoAssinadoSefaz(nfe)) {
        QString assinado;
        if (!AssineElementoXml(nfe, QStringLiteral("infNFe"), certificado_, assinado, erro)) return falhaSemEnvio(erro);
        nfe = assinado;
    }
    if (r.chave.isEmpty()) r.chave = ChaveDocumentoSefaz(nfe);
    ufDaChave(r.chave);
    const qint64 lote = QDateTime::currentMSecsSinceEpoch() % 1000000000000000LL;
    const RespostaSefaz resp = chame(ServicoSefaz::Autorizacao, MensagemEnviNFe(lote, nfe), erro);

    const auto semResposta = [&](bool conectou, const QString& motivo) {
        r.status = contingencia ? StatusDFe::EmitidoContingencia
                                : (conectou ? StatusDFe::TimeOut : StatusDFe::SemConexaoSefaz);
        r.mensagem = motivo;
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    };
    if (resp.situacao != RespostaSefaz::Respondida) return semResposta(resp.situacao == RespostaSefaz::SemResposta, erro);
    // An answer that cannot be believed leaves the document's fate unknown: the authority is asked
    // about its key at once, and only its own protocol settles it; otherwise the time-out pass
    // asks again later.
    const auto invalida = [&](int http, const QString& motivo) {
        const QString texto = QStringLiteral("Resposta inválida da SEFAZ (HTTP %1): ").arg(http) + motivo;
        GraveLogTransmissor(QStringLiteral("ID %1: %2").arg(p_.id).arg(texto));
        if (r.chave.size() == 44) {
            const Consulta c = consulteChave(r.chave);
            if (c.protocolo.valido() && (cStatAutorizado(c.protocolo.cStat) || cStatDenegado(c.protocolo.cStat)) &&
                erroDigest(nfe, c.protocolo).isEmpty()) {
                const ResultadoTransmissao a = autorizado(nfe, c.protocolo, contingencia);
                return graveResultado(p_.id, a) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
            }
        }
        return semResposta(true, texto);
    };
    MensagemSefaz m = LeiaMensagemSefaz(resp.corpo, QString::fromLatin1(ServicoSefaz::Autorizacao), "retEnviNFe",
                                        "retEnviNFe_v4.00.xsd");
    if (!m) return invalida(resp.statusHttp, resp.corpo.isEmpty() && !resp.erro.isEmpty() ? resp.erro : m.erro);
    if (const QString amb = erroAmbiente(m.raiz()); !amb.isEmpty()) return invalida(resp.statusHttp, amb);
    int cLote = MensagemSefaz::texto(m.raiz(), {"cStat"}).toInt();
    QString motivoLote = MensagemSefaz::texto(m.raiz(), {"xMotivo"});
    _xmlNode* protNFe = MensagemSefaz::filho(m.raiz(), "protNFe");
    // Received for later processing: ask for the result of that receipt while time is left.
    if (cLote == 103) {
        const QString recibo = MensagemSefaz::texto(m.raiz(), {"infRec", "nRec"});
        if (recibo.isEmpty()) return invalida(resp.statusHttp, QStringLiteral("lote recebido sem número de recibo"));
        while (!protNFe && p_.tempoLimiteMs - relogioExecucao_.elapsed() > 1500) {
            // The authority asks for a pause between the questions about one receipt.
            QEventLoop pausa;
            QTimer::singleShot(500, &pausa, &QEventLoop::quit);
            pausa.exec();
            const RespostaSefaz ret = chame(ServicoSefaz::RetAutorizacao, MensagemConsReciNFe(ambiente_, recibo), erro);
            if (ret.situacao != RespostaSefaz::Respondida) break;
            m = LeiaMensagemSefaz(ret.corpo, QString::fromLatin1(ServicoSefaz::RetAutorizacao), "retConsReciNFe",
                                  "retConsReciNFe_v4.00.xsd");
            if (!m) return invalida(ret.statusHttp, m.erro);
            if (const QString amb = erroAmbiente(m.raiz()); !amb.isEmpty()) return invalida(ret.statusHttp, amb);
            const QString nRec = MensagemSefaz::texto(m.raiz(), {"nRec"});
            if (nRec != recibo)
                return invalida(ret.statusHttp, QStringLiteral("resultado de outro recibo (%1, pedido %2)").arg(nRec, recibo));
            cLote = MensagemSefaz::texto(m.raiz(), {"cStat"}).toInt();
            motivoLote = MensagemSefaz::texto(m.raiz(), {"xMotivo"});
            // The protocol of the key sent among the lot's; another one alone is read as such.
            protNFe = MensagemSefaz::filho(m.raiz(), "protNFe");
            for (_xmlNode* f = protNFe; f; f = f->next)
                if (MensagemSefaz::texto(f, {"infProt", "chNFe"}) == r.chave) {
                    protNFe = f;
                    break;
                }
            if (!protNFe && cLote != 105) break;
        }
        if (!protNFe) return semResposta(true, QStringLiteral("Lote recebido pela SEFAZ sem resultado no tempo limite."));
    }
    if (!protNFe) {
        // A lot refused as a whole never reached the document: its number is not consumed. A
        // lot "processed", or a document's own code, without the document's protocol says
        // nothing of what became of it.
        static const QSet<int> semDocumento = {100, 103, 104, 105, 110, 150, 204, 205, 301, 302, 303, 539};
        if (semDocumento.contains(cLote))
            return invalida(resp.statusHttp, QStringLiteral("situação %1 sem o protocolo do documento").arg(cLote));
        registreRejeicao(r.chave, cLote, motivoLote);
        r.status = contingencia ? StatusDFe::ContingenciaRejeitado : StatusDFe::RejeitadoNaoConsumida;
        r.mensagem = motivoSefaz(QString::number(cLote), motivoLote);
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    const Protocolo prot = leiaProtocolo(protNFe, r.chave);
    if (!prot.valido()) return invalida(resp.statusHttp, prot.erro);
    if (const QString e = erroDigest(nfe, prot); !e.isEmpty()) return invalida(resp.statusHttp, e);
    const int cStat = prot.cStat;
    const QString& xMotivo = prot.xMotivo;
    if (cStatAutorizado(cStat) || cStatDenegado(cStat)) {
        const ResultadoTransmissao a = autorizado(nfe, prot, contingencia);
        return graveResultado(p_.id, a) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    if (cStatDuplicidade(cStat)) {
        // The number is taken: by this very document (authorised before) or by another one.
        const Consulta c = consulteChave(r.chave);
        const QString outroDigest = c.protocolo.valido() ? erroDigest(nfe, c.protocolo) : QString();
        if (c.protocolo.valido() && cStatAutorizado(c.protocolo.cStat) && outroDigest.isEmpty()) {
            const ResultadoTransmissao a = autorizado(nfe, c.protocolo, contingencia);
            return graveResultado(p_.id, a) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
        }
        // Our key authorised with another content: the document another row of ours sent under it.
        const int32_t outro = outroDigest.isEmpty() ? 0 : assenteOutroDocumento(r.chave, c.protocolo, p_.id);
        if (!outroDigest.isEmpty() && outro <= 0)
            return semResposta(true, motivoSefaz(QString::number(cStat), xMotivo) + QStringLiteral(" (consulta: ") + outroDigest + u')');
        if (c.cStat == 0) return semResposta(true, motivoSefaz(QString::number(cStat), xMotivo) + QStringLiteral(" (consulta: ") + c.erro + u')');
        // The number authorised under another key: when that key is one of ours, its row is settled.
        const QString nomeada = cStat == 539 ? DFe_ChaveDaDuplicidade(xMotivo) : QString();
        if (!nomeada.isEmpty() && nomeada != r.chave && !DFe_OutrosDocumentosDaChave(nomeada, p_.id).empty())
            assenteOutroDocumento(nomeada, consulteChave(nomeada).protocolo, p_.id);
        r.status = contingencia ? StatusDFe::ContingenciaRejeitado : StatusDFe::RejeitadoConsumida;
        r.mensagem = motivoSefaz(QString::number(cStat), xMotivo);
        registreRejeicao(r.chave, cStat, xMotivo);
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    registreRejeicao(r.chave, cStat, xMotivo);
    r.status = contingencia ? StatusDFe::ContingenciaRejeitado : StatusDFe::RejeitadoNaoConsumida;
    r.mensagem = motivoSefaz(QString::number(cStat), xMotivo);
    return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
}

// ---- Consult ------------------------------------------------------------------------------

int Execucao::consulte() {
    DadosDFe d;
    if (!DFe_RetorneDados(p_.id, d)) return SaidaTransmissor::SemResultado;
    const bool contingencia = d.TP_EMIS == 9 || d.TP_EMIS == 5;
    ResultadoTransmissao r;
    r.gravar = false;
    QString erro;
    if (!prepare(erro)) {
        r.mensagem = erro;
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    const QString chave = DFe_ChaveDaLinha(d);
    // A request still holding the station's placeholders was never signed, so never sent: unknown
    // to the authority, its number is free again, and it is not a contingency document to send.
    const bool pedidoAssinavel = !chave.isEmpty() && ChaveDocumentoSefaz(d.XML_PEDIDO) == chave;
    if (chave.isEmpty()) {
        r.gravar = true;
        r.status = StatusDFe::RejeitadoNaoConsumida;
        r.mensagem = QStringLiteral("Documento sem chave de acesso: nunca transmitido à SEFAZ.");
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    ufDaChave(chave);
    // A number given up while the authority did not know its key, asked about again: only the
    // authority's outcome of the key changes the row; anything else leaves it as it was, still
    // asked about.
    const bool incerta = (d.STATUS == StatusDFe::RejeitadoNaoConsumida || d.STATUS == StatusDFe::RejeitadoConsumida) &&
                         d.MENSAGEM_ERRO.startsWith(DFe_MarcaChaveDesconhecida());
    const Consulta c = consulteChave(chave);
    if (incerta && !(c.cStat == 217 || (c.protocolo.valido() && (cStatAutorizado(c.protocolo.cStat) ||
                                                                  cStatDenegado(c.protocolo.cStat))))) {
        GraveLogTransmissor(QStringLiteral("ID %1: chave %2 sem desfecho na consulta: %3")
                                .arg(p_.id)
                                .arg(chave, c.cStat == 0 ? c.erro : motivoSefaz(QString::number(c.cStat), c.xMotivo)));
        return SaidaTransmissor::ResultadoGravado;
    }
    if (c.cStat == 0) {
        r.mensagem = c.erro;
    } else if ((cStatAutorizado(c.cStat) || cStatDenegado(c.cStat) || c.cStat == 101 || c.cStat == 151 ||
                c.cStat == 155) &&
               c.protocolo.valido() && (cStatAutorizado(c.protocolo.cStat) || cStatDenegado(c.protocolo.cStat))) {
        const QString enviado = documentoEnviado(d);
        if (const QString e = erroDigest(enviado, c.protocolo); !e.isEmpty()) {
            // Not this document's protocol: the row stays as it was, unless the document is another
            // row's sent under the same key, whose number this one then cannot have.
            r.mensagem = QStringLiteral("Resposta inválida da SEFAZ à consulta: ") + e;
            if (const int32_t outro = assenteOutroDocumento(chave, c.protocolo, p_.id); outro > 0) {
                r.gravar = true;
                r.chave = chave;
                r.status = contingencia ? StatusDFe::ContingenciaRejeitado : StatusDFe::RejeitadoConsumida;
                r.mensagem = QStringLiteral("Chave de acesso autorizada pela SEFAZ ao documento ID %1: número consumido por ele.")
                                 .arg(outro);
            }
        } else {
            r = autorizado(enviado, c.protocolo, contingencia);
            // Not kept whole: the row stays as it was, to be consulted again.
            r.gravar = !r.xmlRetorno.isEmpty();
            if (r.chave.isEmpty()) r.chave = chave;
        }
    } else if (c.cStat == 217 && incerta) {
        // Still unknown: the number stays given up, the key asked about again.
        r.mensagem = motivoSefaz(QString::number(c.cStat), c.xMotivo);
    } else if (c.cStat == 217) {
        r.chave = chave;
        r.mensagem = motivoSefaz(QString::number(c.cStat), c.xMotivo);
        // Never sent: the authority's unknown is final (the message says so, so it is not asked about again).
        if (!pedidoAssinavel) r.mensagem = QStringLiteral("Documento nunca transmitido à SEFAZ: ") + r.mensagem;
        const bool emContingencia = contingencia && pedidoAssinavel;
        // Unknown right after a send is not yet, not never: the authority may still be processing
        // it, and the number stays held until its window is past.
        const int janela = configSpooler().DFeTempoLimiteEmissao;
        const qint64 idade = p_.idadeEnvioS < 0 ? -1 : p_.idadeEnvioS + relogioExecucao_.elapsed() / 1000;
        if (!emContingencia && pedidoAssinavel &&
            DFe_JanelaRespostaSefazAberta(d.SPOOLER_DATAHORA_INICIO.isValid(), idade, janela)) {
            r.mensagem += QStringLiteral(" (ainda pode ser processada: nova consulta até %1 s após o envio)").arg(janela);
        } else {
            r.gravar = true;
            r.status = emContingencia ? StatusDFe::EmitidoContingencia : StatusDFe::RejeitadoNaoConsumida;
        }
    } else {
        r.mensagem = motivoSefaz(QString::number(c.cStat), c.xMotivo);
    }
    return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
}

// ---- Cancel -------------------------------------------------------------------------------

int Execucao::cancele() {
    DadosDFe d;
    if (!DFe_RetorneDados(p_.id, d)) return SaidaTransmissor::SemResultado;
    // Read under the document's hold: an earlier run wrote the outcome already (the spooler, past
    // its interval, took that run for dead while the authority kept it waiting). A second event is
    // never sent for one cancellation.
    if (d.STATUS != StatusDFe::Pendente && d.STATUS != StatusDFe::EmProcessamento && d.STATUS != StatusDFe::Emitindo &&
        d.STATUS != StatusDFe::CancelamentoContingencia) {
        GraveLogTransmissor(QStringLiteral("ID %1 não processado: cancelamento já com resultado (STATUS %2)")
                                .arg(p_.id)
                                .arg(d.STATUS));
        return SaidaTransmissor::SemResultado;
    }
    DadosDFe cancelado;
    const bool temCancelado = d.INDEXFIELD_DFE_CANCELAMENTO > 0 && DFe_RetorneDados(d.INDEXFIELD_DFE_CANCELAMENTO, cancelado);
    const int final = d.STATUS == StatusDFe::CancelamentoContingencia ? StatusDFe::CanceladoTransmissor : StatusDFe::Cancelado;
    ResultadoTransmissao r;
    const auto falha = [&](const QString& motivo, bool semContato) {
        r.mensagem = motivo;
        // A cancellation waiting for its document's contingency send stays waiting.
        r.gravar = !(semContato && d.STATUS == StatusDFe::CancelamentoContingencia);
        r.status = StatusDFe::CancelamentoNaoRealizado;
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    };
    QString erro;
    if (!prepare(erro)) return falha(erro, true);
    DadosCancelamento c;
    c.chave = !d.CHAVE_ACESSO.isEmpty() ? d.CHAVE_ACESSO : cancelado.CHAVE_ACESSO;
    c.protocolo = !d.PROTOCOLO_AUTORIZACAO.isEmpty() ? d.PROTOCOLO_AUTORIZACAO : cancelado.PROTOCOLO_AUTORIZACAO;
    const auto semChaveOuProtocolo = [&] {
        return falha(QStringLiteral("Documento a cancelar sem chave de acesso ou protocolo de autorização."), false);
    };
    if (c.chave.size() != 44) return semChaveOuProtocolo();
    // The request holds the justification alone, or the authorisation time and it as fields.
    c.justificativa = d.XML_PEDIDO;
    if (c.justificativa.contains(separadorCampos)) {
        const QStringList campos = c.justificativa.split(separadorCampos);
        c.justificativa = campos.size() > 3 ? campos.at(3) : campos.last();
    }
    c.justificativa = c.justificativa.simplified().left(255);
    c.codigoUF = c.chave.left(2).toInt();
    ufDaChave(c.chave);
    // What became of the document is asked first: one the authority holds cancelled already (a
    // cancellation whose answer was lost) is booked so; one it does not hold authorised, or an
    // authority that does not answer for it, leaves the cancellation not done, to be tried again.
    const Consulta situacao = consulteChave(c.chave);
    if (situacao.cStat == 0) return falha(situacao.erro, true);
    if (situacao.cStat == 101 || situacao.cStat == 151) {
        r.status = final;
        r.chave = c.chave;
        r.mensagem = motivoSefaz(QString::number(situacao.cStat), situacao.xMotivo);
        if (temCancelado)
            graveCampoTransmissor(cancelado.INDEXFIELD, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), d.INDEXFIELD);
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    if (!cStatAutorizado(situacao.cStat)) return falha(motivoSefaz(QString::number(situacao.cStat), situacao.xMotivo), false);
    // A document booked authorised without its protocol (its outcome written torn by an older
    // transmitter) takes the authority's, once the authority's digest shows it is that document.
    if (c.protocolo.isEmpty() && temCancelado && situacao.protocolo.valido() &&
        cStatAutorizado(situacao.protocolo.cStat) && !situacao.protocolo.digVal.isEmpty()) {
        const QString enviado = documentoEnviado(cancelado);
        if (!DigestDocumentoSefaz(enviado).isEmpty() && erroDigest(enviado, situacao.protocolo).isEmpty())
            c.protocolo = situacao.protocolo.nProt;
    }
    if (c.protocolo.isEmpty()) return semChaveOuProtocolo();
    c.ambiente = ambiente_;
    c.cnpj = cnpj_.isEmpty() ? c.chave.mid(6, 14) : cnpj_;
    c.dataHora = agoraIsoSefaz();
    QString evento;
    if (!AssineElementoXml(MensagemEventoCancelamento(c), QStringLiteral("infEvento"), certificado_, evento, erro))
        return falha(erro, false);
    const RespostaSefaz resp =
        chame(ServicoSefaz::Evento, MensagemEnvEvento(QDateTime::currentMSecsSinceEpoch() % 1000000000000000LL, evento), erro);
    if (resp.situacao != RespostaSefaz::Respondida) return falha(erro, true);
    const MensagemSefaz m = LeiaMensagemSefaz(resp.corpo, QString::fromLatin1(ServicoSefaz::Evento), "retEnvEvento",
                                              "retEnvEventoCancNFe_v1.00.xsd");
    const auto invalida = [&](const QString& motivo) {
        return falha(QStringLiteral("Resposta inválida da SEFAZ (HTTP %1): ").arg(resp.statusHttp) + motivo, true);
    };
    if (!m) return invalida(m.erro);
    if (const QString amb = erroAmbiente(m.raiz()); !amb.isEmpty()) return invalida(amb);
    _xmlNode* retEvento = MensagemSefaz::filho(m.raiz(), "retEvento");
    _xmlNode* inf = MensagemSefaz::filho(retEvento, "infEvento");
    if (!inf) {
        // The lot refused as a whole: its own code says why.
        const int cLote = MensagemSefaz::texto(m.raiz(), {"cStat"}).toInt();
        return falha(motivoSefaz(QString::number(cLote), MensagemSefaz::texto(m.raiz(), {"xMotivo"})), false);
    }
    const int cStat = MensagemSefaz::texto(inf, {"cStat"}).toInt();
    const QString xMotivo = MensagemSefaz::texto(inf, {"xMotivo"});
    const QString chNFe = MensagemSefaz::texto(inf, {"chNFe"});
    const QString tpEvento = MensagemSefaz::texto(inf, {"tpEvento"});
    if (const QString amb = erroAmbiente(inf); !amb.isEmpty()) return invalida(amb);
    if (!chNFe.isEmpty() && chNFe != c.chave) return invalida(QStringLiteral("evento de outra chave de acesso (%1)").arg(chNFe));
    if (!tpEvento.isEmpty() && tpEvento != QLatin1String("110111"))
        return invalida(QStringLiteral("evento de outro tipo (%1)").arg(tpEvento));
    const bool registrado = cStat == 135 || cStat == 136 || cStat == 155;
    if (registrado || cStat == 573) {
        r.protocolo = MensagemSefaz::texto(inf, {"nProt"});
        // A cancellation registered now has its protocol and its key; without them it is not ours.
        if (registrado && (r.protocolo.isEmpty() || chNFe.isEmpty()))
            return invalida(QStringLiteral("evento %1 sem chave ou protocolo").arg(cStat));
        r.status = final;
        r.chave = c.chave;
        r.mensagem = QString::number(cStat) + QStringLiteral(" - ") + xMotivo;
        if (registrado && !MonteProcEventoSefaz(evento, retEvento, r.xmlRetorno, erro)) {
            // Registered at the authority all the same: the row says so, without the XML.
            GraveLogTransmissor(QStringLiteral("ID %1: %2").arg(p_.id).arg(erro));
            r.xmlRetorno.clear();
        }
        // The cancelled document points to its cancellation before this row says it is done.
        if (temCancelado)
            graveCampoTransmissor(cancelado.INDEXFIELD, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), d.INDEXFIELD);
        return graveResultado(p_.id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    }
    return falha(motivoSefaz(QString::number(cStat), xMotivo), false);
}

// ---- Number breaks ------------------------------------------------------------------------

int Execucao::inutilizeQuebra(int serie, int numero, const QString& prefixoMensagem) {
    QString erro;
    const auto falha = [&](const QString& motivo) {
        const QString texto = prefixoMensagem + DFe_StatusDescricao(StatusDFe::InutilizacaoNaoRealizada) + QStringLiteral(": ") + motivo;
        bool ok = graveQuebra(QStringLiteral("MSG_RESPOSTA"), texto.left(512));
        ok &= graveQuebra(QStringLiteral("STATUS"), StatusDFe::InutilizacaoNaoRealizada);
        GraveLogTransmissor(QStringLiteral("Quebra %1: %2").arg(p_.id).arg(texto));
        return ok ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    };
    if (!canal_ && !prepare(erro)) return falha(erro);
    if (serie < 0 || numero <= 0) return falha(QStringLiteral("série ou número inválido."));
    // A number is voided once, and never while a document holds it or may still reach the
    // authority with it: the queue is read right before the request.
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select first 1 INDEXFIELD, STATUS from DFE_MAIN where MODELO = :MODELO and SERIE = :SERIE "
                                    "and NUMERONF = :NUMERO and STATUS in (0, 10, 11, 901, 1000, 1001, 1002, 1003, 1004, 1010) "
                                    "order by case when STATUS = 1010 then 0 else 1 end, INDEXFIELD"));
        q->parametro(QStringLiteral("MODELO"), p_.nfe ? 55 : 65);
        q->parametro(QStringLiteral("SERIE"), serie);
        q->parametro(QStringLiteral("NUMERO"), numero);
        if (!BD().FB_OpenQuery(*q)) return falha(QStringLiteral("fila de documentos ilegível."));
        const int32_t idNumero = q->eof() ? 0 : q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        const int statusNumero = q->eof() ? 0 : q->campo(QStringLiteral("STATUS")).inteiro();
        q->feche();
        t->confirme();
        if (idNumero > 0 && statusNumero == StatusDFe::Inutilizado) {
            bool ok = graveQuebra(QStringLiteral("DFE_MAIN"), idNumero);
            ok &= graveQuebra(QStringLiteral("STATUS"), StatusDFe::Inutilizado);
            ok &= graveQuebra(QStringLiteral("MSG_RESPOSTA"), DFe_StatusDescricao(StatusDFe::Inutilizado));
            ok &= graveQuebra(QStringLiteral("DATA_RECUPERACAO"), relogio().agora().date());
            GraveLogTransmissor(QStringLiteral("Quebra %1: série %2 número %3 já inutilizado (ID %4)").arg(p_.id).arg(serie).arg(numero).arg(idNumero));
            return ok ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
        }
        if (idNumero > 0)
            return falha(QStringLiteral("número em uso pelo documento ID %1 (status %2).").arg(idNumero).arg(statusNumero));
    }
    DadosInutilizacao d;
    d.codigoUF = CodigoUFServidores(uf_);
    d.ambiente = ambiente_;
    d.ano = relogio().agora().date().year() % 100;
    d.cnpj = cnpj_;
    d.modelo = p_.nfe ? 55 : 65;
    d.serie = serie;
    d.inicio = d.fim = numero;
    d.justificativa = QStringLiteral("Numero nao utilizado por falha na emissao do documento");
    QString inut;
    if (!AssineElementoXml(MensagemInutNFe(d), QStringLiteral("infInut"), certificado_, inut, erro)) return falha(erro);
    const RespostaSefaz resp = chame(ServicoSefaz::Inutilizacao, inut, erro);
    if (resp.situacao != RespostaSefaz::Respondida) return falha(erro);
    const MensagemSefaz m = LeiaMensagemSefaz(resp.corpo, QString::fromLatin1(ServicoSefaz::Inutilizacao), "retInutNFe",
                                              "retInutNFe_v4.00.xsd");
    if (!m) return falha(QStringLiteral("Resposta inválida da SEFAZ (HTTP %1): ").arg(resp.statusHttp) + m.erro);
    _xmlNode* infRet = MensagemSefaz::filho(m.raiz(), "infInut");
    const int cStat = MensagemSefaz::texto(infRet, {"cStat"}).toInt();
    const QString xMotivo = MensagemSefaz::texto(infRet, {"xMotivo"});
    const QString nProt = MensagemSefaz::texto(infRet, {"nProt"});
    if (const QString amb = erroAmbiente(infRet); !amb.isEmpty()) return falha(amb);
    if (cStat != 102) return falha(motivoSefaz(QString::number(cStat), xMotivo));
    // The range voided must be the one asked for, with its protocol.
    const auto numeroDe = [&](const char* campo) { return MensagemSefaz::texto(infRet, {campo}); };
    if (nProt.isEmpty() || numeroDe("serie") != QString::number(serie) || numeroDe("nNFIni") != QString::number(numero) ||
        numeroDe("nNFFin") != QString::number(numero))
        return falha(QStringLiteral("resposta de inutilização sem protocolo ou de outra faixa (série %1, %2 a %3)")
                         .arg(numeroDe("serie"), numeroDe("nNFIni"), numeroDe("nNFFin")));
    QString xml;
    if (!MonteProcInutSefaz(inut, m.raiz(), xml, erro)) {
        GraveLogTransmissor(QStringLiteral("Quebra %1: %2").arg(p_.id).arg(erro));
        xml.clear();
    }
    const QString mensagem = prefixoMensagem + QString::number(cStat) + QStringLiteral(" - ") + xMotivo;
    const int32_t id = insiraInutilizada(serie, numero, xml, nProt, mensagem);
    if (id <= 0) return SaidaTransmissor::SemResultado;
    // The break is resolved by the voided number's row; its date last, as the thread reads it.
    bool ok = graveQuebra(QStringLiteral("DFE_MAIN"), id);
    ok &= graveQuebra(QStringLiteral("STATUS"), StatusDFe::Inutilizado);
    ok &= graveQuebra(QStringLiteral("MSG_RESPOSTA"), DFe_StatusDescricao(StatusDFe::Inutilizado));
    ok &= graveQuebra(QStringLiteral("DATA_RECUPERACAO"), relogio().agora().date());
    GraveLogTransmissor(QStringLiteral("Quebra %1: série %2 número %3 inutilizado (ID %4)").arg(p_.id).arg(serie).arg(numero).arg(id));
    return ok ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
}

int Execucao::consulteQuebra() {
    QString erro;
    const auto falha = [&](const QString& motivo) {
        const bool ok = graveQuebra(QStringLiteral("MSG_RESPOSTA"), motivo.left(512));
        GraveLogTransmissor(QStringLiteral("Quebra %1: %2").arg(p_.id).arg(motivo));
        return ok ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
    };
    if (!prepare(erro)) return falha(erro);
    const QString chave = p_.chave.trimmed();
    if (chave.size() != 44) return falha(QStringLiteral("Chave de acesso inválida: ") + chave);
    ufDaChave(chave);
    const Consulta c = consulteChave(chave);
    if (c.cStat == 0) return falha(c.erro);
    if (c.cStat == 217) {
        // Never reached the authority: the number is voided.
        return inutilizeQuebra(chave.mid(22, 3).toInt(), chave.mid(25, 9).toInt(),
                               motivoSefaz(QString::number(c.cStat), c.xMotivo) + QStringLiteral(". "));
    }
    if (!c.protocolo.valido() || !(cStatAutorizado(c.protocolo.cStat) || cStatDenegado(c.protocolo.cStat)))
        return falha(motivoSefaz(QString::number(c.cStat), c.xMotivo));
    // The document exists at the authority: its row gets the outcome, which resolves the break.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select max(INDEXFIELD) from DFE_MAIN where CHAVE_ACESSO = :CHAVE and MODELO in (55, 65)"));
    q->parametro(QStringLiteral("CHAVE"), chave);
    int32_t id = 0;
    if (BD().FB_OpenQuery(*q) && !q->eof()) id = q->campo(q->campos().value(0)).inteiro();
    q->feche();
    t->confirme();
    if (id <= 0) return falha(QStringLiteral("Documento da chave ") + chave + QStringLiteral(" autorizado na SEFAZ e ausente da fila."));
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) return SaidaTransmissor::SemResultado;
    const QString enviado = documentoEnviado(d);
    if (const QString e = erroDigest(enviado, c.protocolo); !e.isEmpty()) {
        // The document of another row of that key (its number taken over, the document made again).
        if (assenteOutroDocumento(chave, c.protocolo, id) > 0) return SaidaTransmissor::ResultadoGravado;
        return falha(e);
    }
    ResultadoTransmissao r = autorizado(enviado, c.protocolo, d.TP_EMIS == 9 || d.TP_EMIS == 5);
    if (r.xmlRetorno.isEmpty()) return falha(r.mensagem);
    if (r.chave.isEmpty()) r.chave = chave;
    return graveResultado(id, r) ? SaidaTransmissor::ResultadoGravado : SaidaTransmissor::SemResultado;
}

// ---- Secure-invoice service and start-up revision ------------------------------------------

int Execucao::envieNotaSegura() {
    QString erro;
    if (!leiaConfiguracao(erro)) {
        GraveLogTransmissor(QStringLiteral("ID %1: %2").arg(p_.id).arg(erro));
        return SaidaTransmissor::SemResultado;
    }
    DadosDFe d;
    if (!DFe_RetorneDados(p_.id, d)) return SaidaTransmissor::SemResultado;
    if (ValorConfiguracaoDFe(configuracao_, QStringLiteral("NotaSegura_Enviar")).trimmed().toUpper() != QLatin1String("T")) {
        GraveLogTransmissor(QStringLiteral("ID %1: serviço Nota Segura desativado; nada enviado.").arg(p_.id));
        return SaidaTransmissor::ResultadoGravado;
    }
    GraveLogTransmissor(QStringLiteral("ID %1: envio à Nota Segura não realizado: este transmissor não conhece o "
                                       "endereço nem as mensagens do serviço. O documento continua pendente de envio.")
                            .arg(p_.id));
    return SaidaTransmissor::SemResultado;
}

int Execucao::reviseCFOP() {
    QString erro;
    if (!leiaConfiguracao(erro)) {
        GraveLogTransmissor(QStringLiteral("Revisão de CFOP: ") + erro);
        return SaidaTransmissor::SemResultado;
    }
    GraveLogTransmissor(QStringLiteral("Revisão de CFOP: nenhuma regra de revisão definida; nenhum documento alterado."));
    return SaidaTransmissor::ResultadoGravado;
}

int Execucao::rode() {
    switch (p_.operacao) {
    case OperacaoTransmissor::Enviar: {
        const int saida = envie();
        DadosDFe d;
        if (saida == SaidaTransmissor::ResultadoGravado && DFe_RetorneDados(p_.id, d)) reporteQuebras(d, d.STATUS);
        return saida;
    }
    case OperacaoTransmissor::Consultar: return consulte();
    case OperacaoTransmissor::Cancelar: return cancele();
    case OperacaoTransmissor::InutilizarQuebra: return inutilizeQuebra(p_.serie, p_.numero);
    case OperacaoTransmissor::ConsultarQuebra: return consulteQuebra();
    case OperacaoTransmissor::NotaSegura: return envieNotaSegura();
    case OperacaoTransmissor::RevisaoCFOP: return reviseCFOP();
    default: return SaidaTransmissor::Uso;
    }
}

}  // namespace

bool InterpreteLinhaTransmissor(const QStringList& argumentos, ParametrosTransmissor& p, QString& erro) {
    p = ParametrosTransmissor();
    const QString linha = argumentos.join(u' ');
    QList<QRegularExpressionMatch> achados;
    for (auto it = chavesLinha().globalMatch(linha); it.hasNext();) achados << it.next();
    for (int i = 0; i < achados.size(); ++i) {
        const QString chave = achados[i].captured(1).toUpper();
        const qsizetype fim = i + 1 < achados.size() ? achados[i + 1].capturedStart() : linha.size();
        QString valor = linha.mid(achados[i].capturedEnd(), fim - achados[i].capturedEnd()).trimmed();
        if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"')) valor = valor.mid(1, valor.size() - 2);
        const auto operacao = [&](OperacaoTransmissor op) {
            p.operacao = op;
            p.nomeOperacao = chave;
        };
        if (chave == QLatin1String("CONFIG:")) p.arquivoConfiguracao = valor;
        else if (chave == QLatin1String("TIMEOUT:")) p.tempoLimiteMs = valor.toInt();
        else if (chave == QLatin1String("IDADE-ENVIO:")) {
            bool ok = false;
            const qint64 idade = valor.toLongLong(&ok);
            p.idadeEnvioS = ok && idade >= 0 ? idade : -1;
        }
        else if (chave == QLatin1String("ENV")) operacao(OperacaoTransmissor::Enviar);
        else if (chave == QLatin1String("CON")) operacao(OperacaoTransmissor::Consultar);
        else if (chave == QLatin1String("CAN")) operacao(OperacaoTransmissor::Cancelar);
        else if (chave == QLatin1String("INU-QUEBRA")) operacao(OperacaoTransmissor::InutilizarQuebra);
        else if (chave == QLatin1String("CON-QUEBRA")) operacao(OperacaoTransmissor::ConsultarQuebra);
        else if (chave.startsWith(QLatin1String("ENV-NOTASEGURA"))) {
            operacao(OperacaoTransmissor::NotaSegura);
            p.id = valor.toInt();
        } else if (chave == QLatin1String("REV-CFOP")) operacao(OperacaoTransmissor::RevisaoCFOP);
        else if (chave == QLatin1String("NFCE:") || chave == QLatin1String("NFE:")) {
            p.id = valor.toInt();
            p.nfe = chave == QLatin1String("NFE:");
        } else if (chave == QLatin1String("SERIE:")) p.serie = valor.toInt();
        else if (chave == QLatin1String("NUMERONF:")) p.numero = valor.toInt();
        else if (chave == QLatin1String("CHAVE_ACESSO:")) p.chave = valor;
    }
    if (p.tempoLimiteMs <= 0) p.tempoLimiteMs = 30000;
    if (p.operacao == OperacaoTransmissor::Nenhuma) erro = QStringLiteral("Operação não informada.");
    else if (p.operacao == OperacaoTransmissor::NotaSegura && p.id <= 0)
        erro = QStringLiteral("Documento não informado (/ENV-NOTASEGURA:ID).");
    else if (p.operacao != OperacaoTransmissor::RevisaoCFOP && p.id <= 0)
        erro = QStringLiteral("Documento não informado (/NFCE: ou /NFE:).");
    else if (p.arquivoConfiguracao.isEmpty()) erro = QStringLiteral("Arquivo de configuração não informado (/CONFIG:).");
    else return true;
    return false;
}

int ExecuteTransmissor(const ParametrosTransmissor& p, const FabricaCanalSefaz& canal) {
    GraveLogTransmissor(QStringLiteral("Início: %1 ID %2, tempo limite %3 ms").arg(p.nomeOperacao).arg(p.id).arg(p.tempoLimiteMs));
    // A document's send, consultation or cancellation is one run's at a time.
    const bool doDocumento = p.operacao == OperacaoTransmissor::Enviar || p.operacao == OperacaoTransmissor::Consultar ||
                             p.operacao == OperacaoTransmissor::Cancelar;
    std::optional<PosseDocumentoTransmissor> posse;
    if (doDocumento) {
        posse.emplace(p.id);
        if (!posse->obtida()) {
            QString arquivo = p.arquivoConfiguracao;
            removaConfiguracaoDoSpooler(encontreArquivo(arquivo.replace(u'\\', u'/')));
            GraveLogTransmissor(QStringLiteral("Fim: %1 ID %2 não processado: %3").arg(p.nomeOperacao).arg(p.id).arg(posse->motivo()));
            return SaidaTransmissor::SemResultado;
        }
    }
    Execucao e(p, canal);
    const int saida = e.rode();
    GraveLogTransmissor(QStringLiteral("Fim: %1 ID %2, saída %3").arg(p.nomeOperacao).arg(p.id).arg(saida));
    return saida;
}

void instalePassoGravacaoTransmissor(std::function<void(int32_t, const QString&)> passo) {
    passoGravacaoTransmissor() = std::move(passo);
}

void GraveLogTransmissor(const QString& texto) { frmMain().GravarLogNomeado(QStringLiteral("TRANSMISSOR"), texto); }
