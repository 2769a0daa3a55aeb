#include "printers/simulador/darumaframework_simulada.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/memorias_simuladas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace darumaframeworksimulada {

QString centavosDFW(Valor v, int largura) {
    const int64_t c = v.bruto() / 100;
    return IntToStrZeros(largura, c < 0 ? -c : c);
}

bool valorDFW(const QString& texto, Valor& v) {
    bool ok = false;
    v = TextoToValor4Dec(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty();
}

void escrevaDFW(QByteArray& buffer, const QString& texto) {
    const QByteArray b = Codec::paraWin1252(texto);
    std::memcpy(buffer.data(), b.constData(), size_t(qMin(buffer.size(), b.size())));
}

// The printer's errors as the library numbers them, with their texts.
int erroDFW(RecusaECF r) {
    switch (r) {
    case RecusaECF::Nenhuma: return 0;
    case RecusaECF::ComandoInexistente: return 1;
    case RecusaECF::NumeroParametros: return 2;
    case RecusaECF::TipoParametro: return 3;
    case RecusaECF::DocumentoAberto: return 4;
    case RecusaECF::NaoExecutado: return 5;
    case RecusaECF::AliquotaNaoProgramada: return 6;
    case RecusaECF::AliquotasLotadas: return 7;
    case RecusaECF::FormaNaoProgramada: return 8;
    case RecusaECF::TotalizadorNaoProgramado: return 9;
    case RecusaECF::CancelamentoNaoPermitido: return 10;
    case RecusaECF::MemoriaLotada: return 11;
    case RecusaECF::FimPapel: return 12;
    }
    return 5;
}

QString textoErroDFW(int erro) {
    static const char* const textos[] = {"", "Comando inexistente", "Número de parâmetros inválido", "Parâmetro inválido",
                                         "Documento aberto", "Comando não executado", "Alíquota não programada",
                                         "Capacidade de alíquotas esgotada", "Forma de pagamento não programada",
                                         "Totalizador não programado", "Cancelamento não permitido", "Memória fiscal lotada",
                                         "Fim de papel"};
    return erro > 0 && erro <= 12 ? QString::fromUtf8(textos[erro]) : QString();
}

QString linhasDFW(const QString& texto) {
    QStringList linhas;
    for (const QString& parte : texto.split('\n'))
        for (qsizetype i = 0; i < qMax<qsizetype>(parte.size(), 1); i += 56) linhas << parte.mid(i, 56).trimmed();
    return linhas.join('\n');
}

QDate dataDFW(const QString& t) {
    const QString d = ReturnSoDigitos(t);
    if (d.size() == 6) return QDate::fromString(d.left(4) + "20" + d.mid(4), "ddMMyyyy");
    return QDate::fromString(d, "ddMMyyyy");
}

}  // namespace darumaframeworksimulada

using namespace darumaframeworksimulada;

DarumaFrameworkSimulada::DarumaFrameworkSimulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

int DarumaFrameworkSimulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return -6;
    const FalhaComandoECF f = receba(descricao, "DarumaFramework");
    semResposta_ = f == FalhaComandoECF::SemResposta;
    switch (f) {
    case FalhaComandoECF::SemResposta: return -6;
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: ultimo_ = ecf_->recuse(RecusaECF::NaoExecutado); return -12;
    case FalhaComandoECF::Nenhuma: break;
    }
    ultimo_ = acao();
    return ultimo_.executado() ? 1 : -12;
}

int DarumaFrameworkSimulada::leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta) {
    return comando(descricao, [&] {
        escrevaResposta(buffer, respostaLida(descricao, Codec::paraWin1252(resposta())));
        return ecf_->sucesso();
    });
}

QString DarumaFrameworkSimulada::registro(const QString& chave) const {
    const QString k = chave.toUpper();
    if (k == "START\\LOCALARQUIVOS" && !registro_.contains(k)) return frmMain().PastaTemp;
    if (k == "ECF\\CARACTERSEPARADOR" && !registro_.contains(k)) return QStringLiteral(",");
    return registro_.value(k);
}

QString DarumaFrameworkSimulada::separador() const { return registro("ECF\\CaracterSeparador").left(1); }

bool DarumaFrameworkSimulada::grave(const QString& pasta, const QString& nome, const QStringList& linhas) const {
    if (pasta.isEmpty() || !QDir(pasta).exists()) return false;
    QFile f(caminho(pasta, nome));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(Codec::paraWin1252(linhas.join("\r\n") + "\r\n")) >= 0;
}

QString DarumaFrameworkSimulada::codigoAliquota(const QString& aliquota) const {
    const QString a = aliquota.trimmed().toUpper();
    if (a == "FF" || a == "II" || a == "NN") return a;
    const bool iss = a.startsWith('S');
    Valor taxa;
    if (iss) taxa = Valor::deBruto(int64_t(a.mid(1).toInt()) * 100);
    else if (!valorDFW(a, taxa)) return {};
    const auto& lista = ecf_->dados().Aliquotas;
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].taxa == taxa && lista[i].iss == iss) return IntToStrZeros(2, i + 1);
    return {};
}

// --- Settings, information, status --------------------------------------------------------------

int DarumaFrameworkSimulada::regAlterarValor_Daruma(const QString& chave, const QString& valor) {
    registro_[chave.toUpper()] = valor;
    return 1;
}
int DarumaFrameworkSimulada::regRetornaValorChave_DarumaFramework(const QString& produto, const QString& chave, QByteArray& valor) {
    escrevaDFW(valor, registro(produto + '\\' + chave));
    return 1;
}

std::optional<QString> DarumaFrameworkSimulada::informacao(const QString& indice) const {
    const EstadoECFSimulado& e = ecf_->dados();
    const QString i = indice.trimmed();
    const QDateTime agora = ecf_->agora();
    const auto nomes = [](const QList<TotalizadorECFSimulado>& l) {
        QString t;
        for (int r = 0; r < 20; ++r) t += (r < l.size() ? l[r].nome : QString()).leftJustified(15, ' ', true);
        return t;
    };
    if (i == "1") return centavosDFW(e.GrandeTotal, 18);
    if (i == "24") return IntToStrZeros(4, e.CRZ);
    if (i == "26") return IntToStrZeros(6, e.COO);
    if (i == "28") return IntToStrZeros(6, e.GNF);
    if (i == "30") return IntToStrZeros(6, e.CCF);
    if (i == "33") return IntToStrZeros(6, e.GRG);
    if (i == "45") return IntToStrZeros(4, e.CDC);
    if (i == "66") return agora.toString("ddMMyyyyhhmmss");
    if (i == "78") return e.NumeroSerie.leftJustified(21, ' ', true);
    if (i == "79") return e.Tipo.leftJustified(7, ' ', true);
    if (i == "80") return QStringLiteral("DARUMA").leftJustified(20);
    if (i == "81") return QStringLiteral("FS600").leftJustified(20);
    if (i == "83") return e.Firmware.leftJustified(6, ' ', true);
    if (i == "90") return e.CNPJ.leftJustified(20);
    if (i == "93") return ReturnSoDigitos(e.DataHoraUsuario).leftJustified(21);
    if (i == "94") return IntToStrZeros(2, e.Substituicoes);
    if (i == "107") return IntToStrZeros(3, e.NumeroCaixa);
    if (i == "108") return QString::number(e.HorarioVerao ? 1 : 0);
    if (i == "126") return nomes(e.FormasPagamento);
    if (i == "127") return nomes(e.NaoFiscais);
    if (i == "128") return nomes(e.Relatorios);
    if (i == "128+44") {
        QString indices;
        for (int r = 0; r < 20; ++r) indices += IntToStrZeros(4, r < e.Relatorios.size() ? e.Relatorios[r].contador : 0);
        return nomes(e.Relatorios) + ';' + indices;
    }
    if (i == "152") return ReturnSoDigitos(e.DataHoraSoftwareBasico);
    if (i == "154") {
        const QDate d = e.DataUltimaReducao;
        return (d.isValid() ? d.toString("ddMMyyyy") : QStringLiteral("00000000")) + e.HoraUltimaReducao.leftJustified(6, '0');
    }
    if (i == "171") return e.DataMovimento.isValid() ? e.DataMovimento.toString("ddMMyyyy") : QStringLiteral("00000000");
    return std::nullopt;
}

int DarumaFrameworkSimulada::rRetornarInformacao_ECF_Daruma(const QString& indice, QByteArray& valor) {
    if (!informacao(indice)) return comando("rRetornarInformacao_ECF_Daruma " + indice, [&] { return ecf_->recuse(RecusaECF::TipoParametro); });
    return leitura("rRetornarInformacao_ECF_Daruma " + indice, valor, [&] { return *informacao(indice); });
}
int DarumaFrameworkSimulada::confCadastrarPadrao_ECF_Daruma(const QString& tipo, const QString& valor) {
    return comando(QStringLiteral("confCadastrarPadrao_ECF_Daruma %1|%2").arg(tipo, valor), [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        if (tipo == "ALIQUOTA") {
            const bool iss = valor.startsWith('S');
            bool ok = false;
            const int c = valor.mid(iss ? 1 : 0).toInt(&ok);
            if (!ok || valor.mid(iss ? 1 : 0).size() != 4) return ecf_->recuse(RecusaECF::TipoParametro);
            return ecf_->programaAliquota(Valor::deBruto(int64_t(c) * 100), iss);
        }
        if (tipo == "FPGTO") return ecf_->programaFormaPagamento(valor);
        if (tipo == "TNF") return ecf_->nomeiaTotalizadorNaoFiscal(int(e.NaoFiscais.size()) + 1, valor);
        if (tipo == "RG") return ecf_->nomeiaRelatorio(int(e.Relatorios.size()) + 1, valor);
        return ecf_->recuse(RecusaECF::TipoParametro);
    });
}

int DarumaFrameworkSimulada::rStatusUltimoCmdStr_ECF_Daruma(QByteArray& erro, QByteArray& aviso) {
    int e = 0, a = 0;
    const int r = rStatusUltimoCmdInt_ECF_Daruma(e, a);
    escrevaDFW(erro, QString::number(e));
    escrevaDFW(aviso, QString::number(a));
    return r;
}
int DarumaFrameworkSimulada::rStatusUltimoCmdInt_ECF_Daruma(int& erro, int& aviso) {
    erro = aviso = 0;
    if (!conectada()) return -6;
    erro = erroDFW(ultimo_.recusa);
    aviso = (ultimo_.st1 & 64) ? 1 : 0;
    return 1;
}
int DarumaFrameworkSimulada::eRetornarAvisoErroUltimoCMD_ECF_Daruma(QByteArray& aviso, QByteArray& erro) {
    int e = 0, a = 0;
    const int r = rStatusUltimoCmdInt_ECF_Daruma(e, a);
    escrevaDFW(erro, textoErroDFW(e));
    escrevaDFW(aviso, a ? QStringLiteral("Pouco papel") : QString());
    return r;
}
int DarumaFrameworkSimulada::eInterpretarErro_ECF_Daruma(int erro, QByteArray& texto) {
    const QString t = textoErroDFW(erro);
    if (t.isEmpty()) return -2;
    escrevaDFW(texto, t);
    return 1;
}
int DarumaFrameworkSimulada::eInterpretarAviso_ECF_Daruma(int aviso, QByteArray& texto) {
    if (aviso != 1) return -2;
    escrevaDFW(texto, QStringLiteral("Pouco papel"));
    return 1;
}
int DarumaFrameworkSimulada::rVerificarImpressoraLigada_ECF_Daruma() { return conectada() && !semResposta_ ? 1 : -6; }

int DarumaFrameworkSimulada::confHabilitarHorarioVerao_ECF_Daruma() {
    return comando("confHabilitarHorarioVerao_ECF_Daruma", [&] { return ecf_->programaHorarioVerao(); });
}
int DarumaFrameworkSimulada::confDesabilitarHorarioVerao_ECF_Daruma() {
    return comando("confDesabilitarHorarioVerao_ECF_Daruma", [&] { return ecf_->programaHorarioVerao(); });
}
int DarumaFrameworkSimulada::rLerAliquotas_ECF_Daruma(QByteArray& aliquotas) {
    return leitura("rLerAliquotas_ECF_Daruma", aliquotas, [&] {
        QStringList t;
        for (const AliquotaECFSimulada& a : ecf_->dados().Aliquotas) t << (a.iss ? "S" : "T") + centavosDFW(a.taxa, 4);
        return t.join(separador());
    });
}

// --- Coupon -------------------------------------------------------------------------------------

int DarumaFrameworkSimulada::iCFAbrir_ECF_Daruma(const QString& documento, const QString& nome, const QString& endereco) {
    return comando(QStringLiteral("iCFAbrir_ECF_Daruma %1|%2|%3").arg(documento, nome, endereco),
                   [&] { return ecf_->abreCupom(documento, nome, endereco); });
}
int DarumaFrameworkSimulada::iCFVender_ECF_Daruma(const QString& aliquota, const QString& quantidade, const QString& preco,
                                                  const QString& ajuste, const QString& valorAjuste, const QString& codigo,
                                                  const QString& unidade, const QString& descricao) {
    const QString d = QStringLiteral("iCFVender_ECF_Daruma %1|%2|%3|%4|%5|%6|%7|%8")
                          .arg(aliquota, quantidade, preco, ajuste, valorAjuste, codigo, unidade, descricao);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        i.unidade = unidade.trimmed();
        Valor v;
        if (!valorDFW(quantidade, i.quantidade) || !valorDFW(preco, i.preco) || !valorDFW(valorAjuste, v) ||
            (ajuste != "D$" && ajuste != "A$"))
            return ecf_->recuse(RecusaECF::TipoParametro);
        (ajuste == "D$" ? i.desconto : i.acrescimo) = v;
        i.aliquota = codigoAliquota(aliquota);
        if (i.aliquota.isEmpty()) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
        return ecf_->vendaItem(i, false);
    });
}
int DarumaFrameworkSimulada::iCFLancarDescontoItem_ECF_Daruma(const QString& item, const QString& tipo, const QString& valor) {
    return comando(QStringLiteral("iCFLancarDescontoItem_ECF_Daruma %1|%2|%3").arg(item, tipo, valor), [&] {
        Valor v;
        if (tipo != "D$" || !valorDFW(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->descontoItem(item.trimmed().toInt(), v);
    });
}
int DarumaFrameworkSimulada::iCFCancelarUltimoItem_ECF_Daruma() {
    return comando("iCFCancelarUltimoItem_ECF_Daruma", [&] { return ecf_->cancelaItemAnterior(); });
}
int DarumaFrameworkSimulada::iCFCancelarItem_ECF_Daruma(const QString& item) {
    return comando("iCFCancelarItem_ECF_Daruma " + item, [&] { return ecf_->cancelaItem(item.trimmed().toInt()); });
}
int DarumaFrameworkSimulada::iCFCancelar_ECF_Daruma() {
    return comando("iCFCancelar_ECF_Daruma", [&] { return ecf_->cancelaCupom(); });
}
int DarumaFrameworkSimulada::rCFSubTotal_ECF_Daruma(QByteArray& subtotal) {
    return leitura("rCFSubTotal_ECF_Daruma", subtotal, [&] { return centavosDFW(ecf_->subtotal() + ecf_->dados().Ajuste, 12); });
}
int DarumaFrameworkSimulada::iCFTotalizarCupom_ECF_Daruma(const QString& tipo, const QString& valor) {
    return comando(QStringLiteral("iCFTotalizarCupom_ECF_Daruma %1|%2").arg(tipo, valor), [&] {
        Valor v;
        if ((tipo != "A$" && tipo != "D$") || !valorDFW(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->iniciaFechamento(tipo == "A$" ? v : -v);
    });
}
int DarumaFrameworkSimulada::iCFEfetuarPagamentoFormatado_ECF_Daruma(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("iCFEfetuarPagamentoFormatado_ECF_Daruma %1|%2").arg(forma, valor), [&] {
        Valor v;
        return valorDFW(valor, v) ? ecf_->efetuaPagamento(forma, v) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int DarumaFrameworkSimulada::iCFEncerrar_ECF_Daruma(const QString& adicional, const QString& mensagem) {
    return comando(QStringLiteral("iCFEncerrar_ECF_Daruma %1|%2").arg(adicional, mensagem),
                   [&] { return ecf_->terminaFechamento(mensagem); });
}
int DarumaFrameworkSimulada::rCFVerificarStatus_ECF_Daruma(QByteArray& status, int& estado) {
    return comando("rCFVerificarStatus_ECF_Daruma", [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        const int verdade = d == DocumentoECF::Cupom ? 1 : d == DocumentoECF::Pagamento ? 2 : d == DocumentoECF::Vinculado ? 3 : 0;
        const std::optional<QByteArray> escrito = respostaLida("rCFVerificarStatus_ECF_Daruma", QByteArray::number(verdade));
        escrevaResposta(status, escrito);
        // The number goes out as the text went: a text not written leaves the caller's number too.
        bool numero = false;
        const int lido = escrito ? escrito->toInt(&numero) : 0;
        if (numero) estado = lido;
        return ecf_->sucesso();
    });
}

// --- Day, readings and files --------------------------------------------------------------------

int DarumaFrameworkSimulada::iReducaoZ_ECF_Daruma(const QString& data, const QString& hora) {
    return comando(QStringLiteral("iReducaoZ_ECF_Daruma %1|%2").arg(data, hora), [&] { return ecf_->reducaoZ(); });
}
int DarumaFrameworkSimulada::iLeituraX_ECF_Daruma() {
    return comando("iLeituraX_ECF_Daruma", [&] { return ecf_->leituraX(); });
}
int DarumaFrameworkSimulada::rLeituraX_ECF_Daruma() {
    return comando("rLeituraX_ECF_Daruma", [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leituraX(&linhas);
        if (s.executado() && !grave(QDir::currentPath(), "LeituraX.ser", linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int DarumaFrameworkSimulada::iMFLer_ECF_Daruma(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("iMFLer_ECF_Daruma %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        if (inicial.size() == 6) {
            f.porData = false;
            f.inicial = inicial.toInt();
            f.final_ = final_.toInt();
        } else {
            f.dataInicial = dataDFW(inicial);
            f.dataFinal = dataDFW(final_);
        }
        return ecf_->leituraMemoriaFiscal(f, registro("ECF\\LMFCompleta") == "1");
    });
}
int DarumaFrameworkSimulada::iMFLerSerial_ECF_Daruma(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("iMFLerSerial_ECF_Daruma %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        if (!inicial.contains('/')) {
            f.porData = false;
            f.inicial = inicial.toInt();
            f.final_ = final_.toInt();
        } else {
            f.dataInicial = dataDFW(inicial);
            f.dataFinal = dataDFW(final_);
        }
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, registro("ECF\\LMFCompleta") == "1", &linhas);
        if (s.executado() && !semArquivoNovo() && !grave(registro("START\\LocalArquivos"), "RETORNO.TXT", linhas))
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int DarumaFrameworkSimulada::rGerarEspelhoMFD_ECF_Daruma(const QString& tipo, const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("rGerarEspelhoMFD_ECF_Daruma %1|%2|%3").arg(tipo, inicial, final_), [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leiaMFD(tipo == "2", inicial, final_, linhas);
        if (s.executado() && !grave(registro("START\\LocalArquivos"), "Espelho_MFD.txt", linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int DarumaFrameworkSimulada::rEfetuarDownloadMFD_ECF_Daruma(const QString& tipo, const QString& inicial, const QString& final_,
                                                             const QString& arquivo) {
    return comando(QStringLiteral("rEfetuarDownloadMFD_ECF_Daruma %1|%2|%3|%4").arg(tipo, inicial, final_, arquivo), [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leiaMFD(tipo == "COO", inicial, final_, linhas);
        if (s.executado() && !grave(registro("START\\LocalArquivos"), arquivo, linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int DarumaFrameworkSimulada::rEfetuarDownloadMF_ECF_Daruma(const QString& arquivo) {
    return comando("rEfetuarDownloadMF_ECF_Daruma " + arquivo, [&] {
        QStringList linhas;
        const EstadoECFSimulado& e = ecf_->dados();
        const QDate de = e.MemoriaFiscal.isEmpty() ? ecf_->agora().date() : e.MemoriaFiscal.first().movimento;
        const StatusECF s = ecf_->leiaMF(de, ecf_->agora().date(), linhas);
        if (s.executado() && !grave(registro("START\\LocalArquivos"), arquivo, linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int DarumaFrameworkSimulada::rGerarRelatorio_ECF_Daruma(const QString& relatorio, const QString& tipo, const QString& inicial,
                                                         const QString& final_) {
    return comando(QStringLiteral("rGerarRelatorio_ECF_Daruma %1|%2|%3|%4").arg(relatorio, tipo, inicial, final_), [&] {
        const QDate de = QDate::fromString(inicial, "ddMMyyyy"), ate = QDate::fromString(final_, "ddMMyyyy");
        const QString pasta = registro("START\\LocalArquivos");
        QTemporaryDir temporaria;
        const QString memoria = caminho(temporaria.path(), "MEMORIA.MFD");
        if (relatorio != "MF" || tipo != "DATA" || !de.isValid() || !ate.isValid() || ate < de)
            return ecf_->recuse(RecusaECF::TipoParametro);
        if (pasta.isEmpty() || GraveMemoriasSimuladas(*ecf_, memoria) == 0 ||
            GereArquivoAto17Simulado(memoria, caminho(pasta, "ATO_MF_DATA.TXT"), de.toString("yyyyMMdd"), ate.toString("yyyyMMdd")) != 1)
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return ecf_->sucesso();
    });
}
int DarumaFrameworkSimulada::rRetornarDadosReducaoZ_ECF_Daruma(QByteArray& dados) {
    return leitura("rRetornarDadosReducaoZ_ECF_Daruma", dados, [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        const QStringList& z = e.UltimaReducao;
        // Date, GT, cancellations (ICMS, ISS), discounts (ICMS, ISS), surcharges (ICMS, ISS), the
        // rates' totals, ... CRO at 27, COO at 30.
        QStringList f(31, QStringLiteral("0"));
        f[0] = e.DataUltimaReducao.isValid() ? e.DataUltimaReducao.toString("ddMMyyyy") : QStringLiteral("00000000");
        f[1] = z.value(1, "0");
        f[3] = z.value(2, "0");
        f[5] = z.value(3, "0");
        f[7] = z.value(14, "0");
        f[9] = z.value(4, "");
        f[27] = QString::number(e.CRO);
        f[30] = z.value(10, "0");
        return f.join(separador());
    });
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int DarumaFrameworkSimulada::iSangria_ECF_Daruma(const QString& valor, const QString& mensagem) {
    return comando(QStringLiteral("iSangria_ECF_Daruma %1|%2").arg(valor, mensagem), [&] {
        Valor v;
        return valorDFW(valor, v) ? ecf_->sangria(v) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int DarumaFrameworkSimulada::iSuprimento_ECF_Daruma(const QString& valor, const QString& mensagem) {
    return comando(QStringLiteral("iSuprimento_ECF_Daruma %1|%2").arg(valor, mensagem), [&] {
        Valor v;
        return valorDFW(valor, v) ? ecf_->suprimento(v, QStringLiteral("Dinheiro")) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int DarumaFrameworkSimulada::iRGAbrirPadrao_ECF_Daruma() {
    return comando("iRGAbrirPadrao_ECF_Daruma", [&] { return ecf_->abreRelatorio(1); });
}
int DarumaFrameworkSimulada::iRGAbrirIndice_ECF_Daruma(int indice) {
    return comando(QStringLiteral("iRGAbrirIndice_ECF_Daruma %1").arg(indice), [&] { return ecf_->abreRelatorio(indice); });
}
int DarumaFrameworkSimulada::iRGImprimirTexto_ECF_Daruma(const QString& texto) {
    return comando("iRGImprimirTexto_ECF_Daruma " + texto, [&] { return ecf_->imprimaRelatorio(linhasDFW(texto)); });
}
int DarumaFrameworkSimulada::iRGFechar_ECF_Daruma() {
    return comando("iRGFechar_ECF_Daruma", [&] { return ecf_->fechaRelatorio(); });
}
int DarumaFrameworkSimulada::iCCDAbrirSimplificado_ECF_Daruma(const QString& forma, const QString& parcelas, const QString& coo,
                                                               const QString& valor) {
    return comando(QStringLiteral("iCCDAbrirSimplificado_ECF_Daruma %1|%2|%3|%4").arg(forma, parcelas, coo, valor),
                   [&] { return ecf_->abreVinculado(forma, coo.trimmed().toInt()); });
}
int DarumaFrameworkSimulada::iCCDImprimirTexto_ECF_Daruma(const QString& texto) {
    return comando("iCCDImprimirTexto_ECF_Daruma " + texto, [&] { return ecf_->imprimaVinculado(linhasDFW(texto)); });
}
int DarumaFrameworkSimulada::iCCDFechar_ECF_Daruma() {
    return comando("iCCDFechar_ECF_Daruma", [&] { return ecf_->fechaVinculado(); });
}
int DarumaFrameworkSimulada::iCNFAbrir_ECF_Daruma(const QString& documento, const QString& nome, const QString& endereco) {
    return comando(QStringLiteral("iCNFAbrir_ECF_Daruma %1|%2|%3").arg(documento, nome, endereco), [&] {
        return ecf_->dados().Documento == DocumentoECF::Livre ? ecf_->sucesso() : ecf_->recuse(RecusaECF::DocumentoAberto);
    });
}
int DarumaFrameworkSimulada::iCNFReceber_ECF_Daruma(const QString& indice, const QString& valor, const QString& ajuste,
                                                     const QString& valorAjuste) {
    return comando(QStringLiteral("iCNFReceber_ECF_Daruma %1|%2|%3|%4").arg(indice, valor, ajuste, valorAjuste), [&] {
        Valor v;
        bool ok = false;
        const int n = indice.trimmed().toInt(&ok);
        if (!ok || !valorDFW(valor, v) || n < 1 || n > ecf_->dados().NaoFiscais.size()) return ecf_->recuse(RecusaECF::TotalizadorNaoProgramado);
        registro_["@RECEBIMENTO"] = QStringLiteral("%1|%2").arg(n).arg(ValorToTexto(v));
        return ecf_->sucesso();
    });
}
int DarumaFrameworkSimulada::iCNFTotalizarComprovantePadrao_ECF_Daruma() {
    return comando("iCNFTotalizarComprovantePadrao_ECF_Daruma", [&] {
        return registro_.contains("@RECEBIMENTO") ? ecf_->sucesso() : ecf_->recuse(RecusaECF::NaoExecutado);
    });
}
int DarumaFrameworkSimulada::iCNFEfetuarPagamentoFormatado_ECF_Daruma(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("iCNFEfetuarPagamentoFormatado_ECF_Daruma %1|%2").arg(forma, valor), [&] {
        const QStringList r = registro_.value("@RECEBIMENTO").split('|');
        Valor v;
        if (r.size() != 2 || !valorDFW(valor, v) || v != TextoToValor(r[1])) return ecf_->recuse(RecusaECF::NaoExecutado);
        registro_["@RECEBIMENTO"] += '|' + forma;
        return ecf_->sucesso();
    });
}
int DarumaFrameworkSimulada::iCNFEncerrarPadrao_ECF_Daruma() {
    return comando("iCNFEncerrarPadrao_ECF_Daruma", [&] {
        const QStringList r = registro_.take("@RECEBIMENTO").split('|');
        if (r.size() != 3) return ecf_->recuse(RecusaECF::NaoExecutado);
        return ecf_->recebimentoNaoFiscal(r[0].toInt(), TextoToValor(r[1]), r[2]);
    });
}
int DarumaFrameworkSimulada::eAbrirGaveta_ECF_Daruma() {
    return comando("eAbrirGaveta_ECF_Daruma", [&] { return ecf_->acionaGaveta(); });
}
int DarumaFrameworkSimulada::eAcionarGuilhotina_ECF_Daruma(const QString& tipo) {
    return comando("eAcionarGuilhotina_ECF_Daruma " + tipo, [&] { return ecf_->corte(); });
}
int DarumaFrameworkSimulada::iImprimirCodigoBarras_ECF_Daruma(const QString& tipo, const QString& largura, const QString& altura,
                                                               const QString& imprimirValor, const QString& codigo,
                                                               const QString& orientacao, const QString& texto) {
    return comando(QStringLiteral("iImprimirCodigoBarras_ECF_Daruma %1|%2|%3|%4|%5|%6|%7")
                       .arg(tipo, largura, altura, imprimirValor, codigo, orientacao, texto),
                   [&] { return ecf_->codigoBarras(codigo); });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaDarumaFramework {
    BibliotecaDarumaFramework* instalada = nullptr;
    std::unique_ptr<DarumaFrameworkSimulada> simulada;
    QString pasta;
};

InstaladaDarumaFramework& darumaFramework() {
    static InstaladaDarumaFramework b;
    return b;
}

}  // namespace

BibliotecaDarumaFramework* bibliotecaDarumaFramework() {
    InstaladaDarumaFramework& b = darumaFramework();
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<DarumaFrameworkSimulada>(pasta);
        b.pasta = pasta;
    }
    return b.simulada.get();
}

void instaleBibliotecaDarumaFramework(BibliotecaDarumaFramework* biblioteca) {
    InstaladaDarumaFramework& b = darumaFramework();
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}
