#include "dfe/sat/chamadas_sat.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"
#include "server/estado_servidor.h"
#include "dfe/sat/sat_servidor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

void logChamadaSAT(const QString& linha) { frmMain().GravarLogNomeado(QStringLiteral("SAT"), linha); }

QString marcaVendaSAT() {
    QString marca;
    REGS_LerValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, marca);
    return marca;
}

void definaMarcaVendaSAT(const QString& valor) {
    REGS_GravarValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, valor);
}



QString campoRespostaSAT(const QStringList& campos, int i) { return i < campos.size() ? campos[i] : QString(); }

}  // namespace

QString SAT_CodigoMascarado(const QString& codigo) {
    return QString(std::max<qsizetype>(0, codigo.size() - 2), u'*') + codigo.right(2);
}

QString SAT_NomeFabricante(int fabricante) {
    switch (fabricante) {
    case 0: return QStringLiteral("DIMEP");
    case 1: return QStringLiteral("TANCA");
    case 2: return QStringLiteral("SWEDA");
    case 3: return QStringLiteral("BEMATECH");
    case 4: return QStringLiteral("ELGIN");
    case 6: return QStringLiteral("GERTEC");
    case 7: return QStringLiteral("URANO");
    case 9: return QStringLiteral("EMULADOR");
    default: return QStringLiteral("FABRICANTE INDEFINIDO");
    }
}

bool SAT_DecodificarUTF8() {
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("PEMUSAT.INI")), linhas)) return false;
    for (const QString& linha : linhas) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0 || linha.left(igual).trimmed().toUpper() != QLatin1String("DECODIFICARUTF8")) continue;
        const QString v = linha.mid(igual + 1).trimmed().toUpper();
        return v == QLatin1String("S") || v == QLatin1String("SIM");
    }
    return false;
}

int SAT_ProximaSessao() {
    // A value ending in 000000 would give session 0, which no SAT takes: the next one is used.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        int32_t valor = BD().FB_ProximoGenIDServidor(QStringLiteral("DFE_SESSAO_SAT_G1"));
        if (valor > 90000000) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral("SET GENERATOR DFE_SESSAO_SAT_G1 TO 1"));
            if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) {
                MostreErro(QStringLiteral("Comando SQL para criação de nova tabela \"DFE_SESSAO_SAT_G1\" NÃO foi executado!\r"
                                          "Entre em contato com a Pemu Sistemas para maiores informações"));
                return 0;
            }
            valor = 1;
        }
        if (valor <= 0) break;
        const int sessao = QString::number(valor).right(6).toInt();
        if (sessao > 0) return sessao;
    }
    MostreErro(QStringLiteral("ATENÇÃO\r\rErro SQL ao gerar número de sessão para o SAT!"));
    return 0;
}

void SAT_SepareResposta(QString& resposta, QStringList& lista, bool decodificar) {
    lista.clear();
    if (!resposta.trimmed().isEmpty()) {
        if (decodificar) resposta = SAT_UTF8Decode(resposta);
        if (!resposta.startsWith(DelimitadorCampos)) {
            QString registro = resposta;
            registro.replace(u'|', QString(2, DelimitadorCampos));
            resposta = DelimitadorCampos + registro + DelimitadorCampos;
        }
        SepareCampos(DelimitadorCampos, resposta, lista);
    }
    while (lista.size() < 40) lista << QString();
}

int SAT_CodigoResposta(const QStringList& campos) { return campoRespostaSAT(campos, 1).trimmed().toInt(); }

bool SAT_RespostaBemFormada(const QString& registro) {
    return registro.count(DelimitadorCampos) >= 4;
}

QString SAT_TextoExcecao(const QString& mensagem) {
    return mensagem.isEmpty() ? QString() : DelimitadorCampos + mensagem + DelimitadorCampos;
}

QString SAT_TextoRetorno(const QString& registro) {
    if (registro.trimmed().isEmpty()) return QStringLiteral("O SAT retornou uma mensagem vazia.");
    QStringList campos;
    SepareCampos(DelimitadorCampos, registro, campos);
    if (campos.size() <= 1) return campos.value(0);
    bool inteiro = false;
    campos.value(2).trimmed().toLongLong(&inteiro);
    QString mensagem = !campos.value(2).trimmed().isEmpty() && !inteiro ? campos.value(2) : campos.value(3);
    if (SAT_DecodificarUTF8()) mensagem = SAT_UTF8Decode(mensagem);
    QString texto = u'(' + campos.value(1) + QStringLiteral(") ") + mensagem;
    const QString sefaz = campos.size() == 5 ? campos.value(4) : campos.value(5);
    if (!sefaz.trimmed().isEmpty()) texto += QStringLiteral("\rMensagem enviada pela SEFAZ:\r") + sefaz;
    return texto;
}

bool SAT_EnviarDadosVenda(int32_t id, const QString& codigoAtivacao, const QString& xml, QString& resposta, int* sessao) {
    const int s = SAT_ProximaSessao();
    if (sessao) *sessao = s;
    resposta.clear();
    if (s <= 0) return false;
    // The session goes with the mark: a sale whose reply never arrives is looked for by it.
    definaMarcaVendaSAT(JunteCamposDelimitadosLista(DelimitadorCampos,
                                                 {frmMain().NomeMaquina, QString::number(id), QString::number(s)}));
    logChamadaSAT(QStringLiteral(" "));
    logChamadaSAT(QStringLiteral("> EnviarDadosVenda ( %1, %2, ").arg(s).arg(SAT_CodigoMascarado(codigoAtivacao)));
    logChamadaSAT(xml);
    resposta = dispositivoSAT().EnviarDadosVenda(s, codigoAtivacao, xml);
    logChamadaSAT(QStringLiteral("< EnviarDadosVenda : "));
    logChamadaSAT(resposta);
    logChamadaSAT(QStringLiteral(" "));
    QStringList campos;
    SAT_SepareResposta(resposta, campos, SAT_DecodificarUTF8());
    const bool bemFormada = SAT_RespostaBemFormada(resposta);
    // A reply that never came (or came without a code) is no refusal: the SAT may have issued the
    // sale, so its session is asked for before anything is decided.
    const bool perdida = !bemFormada || SAT_CodigoResposta(campos) == 0;
    if (!perdida && SAT_CodigoResposta(campos) != CodigoSAT::VendaEmitida) {
        definaMarcaVendaSAT(QString());
        return false;
    }
    if (!perdida && campoRespostaSAT(campos, 0).trimmed().toInt() == s && !campoRespostaSAT(campos, 11).trimmed().isEmpty()) return true;

    logChamadaSAT(QStringLiteral(" "));
    if (perdida)
        logChamadaSAT(QStringLiteral("? SAT NAO RETORNOU RESPOSTA - TENTANDO RECUPERAR RESPOSTA..."));
    else if (campoRespostaSAT(campos, 0).trimmed().toInt() != s)
        logChamadaSAT(QStringLiteral("? SAT RETORNOU RESPOSTA DE SESSAO DIFERENTE DA SOLICITADA - TENTANDO RECUPERAR RESPOSTA..."));
    else
        logChamadaSAT(QStringLiteral("? SAT RETORNOU RESPOSTA INCOMPLETA (MENOS CAMPOS DO QUE O ESPERADO) - TENTANDO RECUPERAR "
                              "RESPOSTA..."));
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        QString consulta;
        const bool ok = SAT_UltimoLayout() == QLatin1String("00.08")
                            ? SAT_ConsultarUltimaSessaoFiscal(codigoAtivacao, consulta)
                            : SAT_ConsultarNumeroSessao(codigoAtivacao, s, consulta);
        QStringList lidos;
        QString registro = consulta;
        SAT_SepareResposta(registro, lidos, SAT_DecodificarUTF8());
        if (SAT_CodigoResposta(lidos) == CodigoSAT::SessaoNaoExiste) {
            // The SAT never took the sale: a refusal like any other.
            resposta = registro;
            definaMarcaVendaSAT(QString());
            return false;
        }
        if (!ok) {
            if (!consulta.isEmpty()) resposta = consulta;
            break;
        }
        resposta = registro;
        if (SAT_RespostaBemFormada(registro) && SAT_CodigoResposta(lidos) == CodigoSAT::VendaEmitida &&
            campoRespostaSAT(lidos, 0).trimmed().toInt() == s)
            return true;
        if (tentativa == 3) break;
        logChamadaSAT(QStringLiteral("! SAT NÃO respondeu corretamente a solicitação do comando \"SAT_ConsultarNumeroSessao\""));
        SAT_ConsultarSATSimples();
        QString status;
        SAT_ConsultarStatusOperacional(codigoAtivacao, status);
        logChamadaSAT(QStringLiteral("! Reenviando comando \"SAT_ConsultarNumeroSessao\" pela %1a vez...").arg(tentativa + 1));
    }
    // The mark stays: the server's session recovery settles the sale.
    return false;
}

bool SAT_CancelarUltimaVenda(const QString& codigoAtivacao, const QString& chave, const QString& xml, QString& resposta) {
    const int s = SAT_ProximaSessao();
    resposta.clear();
    if (s <= 0) return false;
    resposta = dispositivoSAT().CancelarUltimaVenda(s, codigoAtivacao, chave, xml);
    QStringList campos;
    SAT_SepareResposta(resposta, campos, SAT_DecodificarUTF8());
    return SAT_CodigoResposta(campos) == CodigoSAT::CancelamentoEmitido;
}

bool SAT_ConsultarNumeroSessao(const QString& codigoAtivacao, int sessaoConsultada, QString& resposta) {
    const int s = SAT_ProximaSessao();
    resposta.clear();
    if (s <= 0) return false;
    logChamadaSAT(QStringLiteral("> SAT_ConsultarNumeroSessao (%1, %2, %3) ").arg(s).arg(SAT_CodigoMascarado(codigoAtivacao)).arg(sessaoConsultada));
    resposta = dispositivoSAT().ConsultarNumeroSessao(s, codigoAtivacao, sessaoConsultada);
    logChamadaSAT(QStringLiteral("< SAT_ConsultarNumeroSessao : ") + resposta);
    QString copia = resposta;
    QStringList campos;
    SAT_SepareResposta(copia, campos, SAT_DecodificarUTF8());
    const int codigo = SAT_CodigoResposta(campos);
    if (codigo == CodigoSAT::SessaoNaoExiste)
        logChamadaSAT(QStringLiteral("< SAT_ConsultarNumeroSessao : Sessão não existe ") + campoRespostaSAT(campos, 0));
    return SAT_RespostaBemFormada(copia) && (codigo < 11001 || codigo > 11099);
}

QString SAT_UltimoLayout() {
    QString registro;
    REGS_LerValor(QStringLiteral("LAYOUT_SAT"), QStringLiteral("ULTIMO"), {}, registro);
    // The server writes the series, an empty field, then the layout.
    return ReturnCampo(2, DelimitadorCampos, registro).trimmed();
}

bool SAT_SemConsultaUltimaSessaoFiscal() {
    return estadoServidor().JanelaServidorAberta && SAT_UltimoLayout() == QLatin1String("00.07");
}

bool SAT_ConsultarUltimaSessaoFiscal(const QString& codigoAtivacao, QString& resposta) {
    resposta.clear();
    if (SAT_SemConsultaUltimaSessaoFiscal()) return false;
    const int s = SAT_ProximaSessao();
    if (s <= 0) return false;
    resposta = dispositivoSAT().ConsultarUltimaSessaoFiscal(s, codigoAtivacao);
    QString copia = resposta;
    QStringList campos;
    SAT_SepareResposta(copia, campos, SAT_DecodificarUTF8());
    const int codigo = SAT_CodigoResposta(campos);
    return codigo == CodigoSAT::VendaEmitida || codigo == CodigoSAT::CancelamentoEmitido;
}

int SAT_ConsultarStatusOperacional(const QString& codigoAtivacao, QString& resposta) {
    const int s = SAT_ProximaSessao();
    resposta.clear();
    if (s <= 0) return 0;
    logChamadaSAT(QStringLiteral("> ConsultarStatusOperacional ( %1, %2 )").arg(s).arg(SAT_CodigoMascarado(codigoAtivacao)));
    resposta = dispositivoSAT().ConsultarStatusOperacional(s, codigoAtivacao);
    QStringList campos;
    SAT_SepareResposta(resposta, campos, SAT_DecodificarUTF8());
    logChamadaSAT(QStringLiteral("< ConsultarStatusOperacional : ") + resposta);
    return SAT_CodigoResposta(campos);
}

QString SAT_ConsultarSATSimples() {
    const int s = SAT_ProximaSessao();
    if (s <= 0) return {};
    logChamadaSAT(QStringLiteral("> ConsultarSAT ( %1 )").arg(s));
    const QString resposta = dispositivoSAT().ConsultarSAT(s);
    logChamadaSAT(QStringLiteral("< ConsultarSAT : ") + resposta);
    return resposta;
}

bool SAT_ExecuteTesteFimAFim(const QString& codigoAtivacao, const QString& xml, QString& resposta) {
    const int s = SAT_ProximaSessao();
    resposta.clear();
    if (s <= 0) return false;
    resposta = dispositivoSAT().TesteFimAFim(s, codigoAtivacao, xml);
    QStringList campos;
    SAT_SepareResposta(resposta, campos, SAT_DecodificarUTF8());
    return SAT_CodigoResposta(campos) == CodigoSAT::TesteFimAFimOk;
}

bool SAT_TrocarCodigoAtivacao(const QString& codigoAtual, int opcao, const QString& codigoNovo, QString& resposta) {
    const int s = SAT_ProximaSessao();
    resposta.clear();
    if (s <= 0) return false;
    resposta = dispositivoSAT().TrocarCodigoDeAtivacao(s, codigoAtual, opcao, codigoNovo, codigoNovo);
    QStringList campos;
    SAT_SepareResposta(resposta, campos, SAT_DecodificarUTF8());
    return SAT_CodigoResposta(campos) == CodigoSAT::CodigoAlterado;
}

int SAT_ConsultarSAT(QStringList& lista) {
    lista.clear();
    QString resposta = SAT_ConsultarSATSimples();
    logChamadaSAT(QStringLiteral("< SAT_ConsultarSAT: 0 - ") + resposta);
    if (resposta.trimmed().isEmpty()) return SemRespostaConsultaSAT;
    if (SAT_DecodificarUTF8()) resposta = SAT_UTF8Decode(resposta);
    resposta = UpperCaseAcentuado(resposta);
    QStringList campos;
    if (resposta.contains(u'|')) {
        campos = resposta.split(u'|').mid(0, 5);
    } else {
        campos = {QString(), QStringLiteral("99999"), resposta};
    }
    while (campos.size() < 5) campos << QString();
    const int codigo = campos[1].trimmed().toInt();
    if (codigo == CodigoSAT::EmOperacao) {
        QString status;
        const int c = SAT_ConsultarStatusOperacional(CodigoAtivacaoSAT(), status);
        if (status.trimmed().isEmpty()) return SemRespostaConsultaSAT;
        SepareCampos(DelimitadorCampos, status, lista);
        while (lista.size() < 30) lista << QString();
        return c;
    }
    lista = campos;
    while (lista.size() < 30) lista << QString();
    return codigo;
}

bool SAT_GraveXML(int tipo, const QString& xml, const QString& chave) {
    const QString prefixo = tipo == 1 ? QStringLiteral("AD") : tipo == 4 ? QStringLiteral("ADC") : QString();
    const QString pasta = caminho(frmMain().PastaPrograma, "SAT/XML_DESTINATARIO/") +
                          relogio().agora().toString(QStringLiteral("yyyy-MM")) + u'/';
    if (!QDir().mkpath(pasta)) return false;
    QFile f(pasta + prefixo + ReturnSoDigitos(chave) + QStringLiteral(".xml"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(xml.toUtf8()) >= 0 && f.flush();
}

QString SAT_FormateDataHora(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() == 14)
        return t.mid(6, 2) + u'/' + t.mid(4, 2) + u'/' + t.left(4) + u' ' + t.mid(8, 2) + u':' + t.mid(10, 2) + u':' +
               t.mid(12, 2);
    return SAT_FormateData(t);
}

QString SAT_FormateData(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() == 8) return t.mid(6, 2) + u'/' + t.mid(4, 2) + u'/' + t.left(4);
    return t;
}

QByteArray SAT_UTF8Encode(const QString& texto) { return texto.toUtf8(); }

QString SAT_UTF8Decode(const QString& texto) { return QString::fromUtf8(Codec::paraWin1252(texto)); }

QByteArray SAT_DecodeBase64(const QString& texto) { return QByteArray::fromBase64(texto.trimmed().toLatin1()); }

QString SAT_XMLDaResposta(const QString& campoBase64) { return QString::fromUtf8(SAT_DecodeBase64(campoBase64)); }

QString SAT_ChaveDaResposta(const QString& campoChave) { return ReturnSoDigitos(campoChave); }

QString SAT_ChaveCanceladaDoXML(const QString& xml) {
    // Only the cancellation's own infCFe names the key, and only a document read whole counts: a
    // chCanc anywhere else (or in a cut or broken reply) names nothing.
    QXmlStreamReader r(xml);
    QString chave;
    int nivel = 0;
    bool cancelamento = false, achada = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++nivel;
            if (nivel == 1) cancelamento = r.name() == QLatin1String("CFeCanc");
            if (nivel == 2 && cancelamento && r.name() == QLatin1String("infCFe")) {
                if (achada) return QString();  // two of them: which one was cancelled is not known
                achada = true;
                chave = r.attributes().value(QStringLiteral("chCanc")).toString();
            }
        } else if (r.isEndElement()) {
            --nivel;
        }
    }
    if (r.hasError() || !achada) return QString();
    static const QRegularExpression forma(QStringLiteral("^CFe\\d{44}$"));
    return forma.match(chave).hasMatch() ? chave.mid(3) : QString();
}
