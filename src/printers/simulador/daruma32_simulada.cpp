#include "printers/simulador/daruma32_simulada.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/documentos.h"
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

namespace daruma32simulada {

// The printer's line width: a block of whole lines is cut into them.
QString linhasD32(const QString& texto) {
    QStringList linhas;
    for (const QString& parte : texto.split('\n'))
        for (qsizetype i = 0; i < qMax<qsizetype>(parte.size(), 1); i += 48) linhas << parte.mid(i, 48).trimmed();
    return linhas.join('\n');
}

QDate dataD32(const QString& t) {
    const QString s = t.trimmed();
    return s.size() == 10 ? QDate::fromString(s, "dd/MM/yyyy") : QDate::fromString(s, "dd/MM/yy").addYears(100);
}

}  // namespace daruma32simulada

using namespace daruma32simulada;

Daruma32Simulada::Daruma32Simulada(const QString& pasta) : BibliotecaFISimulada(pasta, "Daruma32", QString(), QStringLiteral("Daruma_FI_")) {}

QString Daruma32Simulada::codigoAliquota(const QString& aliquota) const {
    const QString a = aliquota.trimmed().toUpper();
    if (a == "FF" || a == "II" || a == "NN") return a;
    Valor taxa;
    if (!valorFI(a, taxa)) return {};
    const auto& lista = ecf_->dados().Aliquotas;
    // The rate by its value: ICMS first, as the till sells goods.
    for (int iss = 0; iss < 2; ++iss)
        for (int i = 0; i < lista.size(); ++i)
            if (lista[i].taxa == taxa && lista[i].iss == (iss == 1)) return IntToStrZeros(2, i + 1);
    return {};
}

int Daruma32Simulada::Daruma_Registry_Porta(const QString& porta) {
    return comando("Daruma_Registry_Porta " + porta, [&] { return ecf_->sucesso(); });
}
int Daruma32Simulada::Daruma_FI_ProgramaHorarioVerao() {
    return programaHorarioVerao();
}
int Daruma32Simulada::Daruma_FI_ProgramaTruncamento() {
    return comando("Daruma_FI_ProgramaTruncamento", [&] { return ecf_->programaTruncamento(true); });
}
int Daruma32Simulada::Daruma_FI_ProgramaArredondamento() {
    return programaArredondamento();
}
int Daruma32Simulada::Daruma_FI_LerAliquotasComIndice(QByteArray& aliquotas) {
    return leitura("Daruma_FI_LerAliquotasComIndice", aliquotas, [&] {
        QStringList t;
        const auto& a = ecf_->dados().Aliquotas;
        // An ISS rate's index carries the letter S before its last digit.
        for (int i = 0; i < a.size(); ++i)
            t << (a[i].iss ? "S" + QString::number((i + 1) % 10) : IntToStrZeros(2, i + 1)) + centavosFI(a[i].taxa, 4);
        return t.join(',');
    });
}
int Daruma32Simulada::Daruma_FI_ProgramaAliquota(const QString& aliquota, int iss) {
    return programaAliquota(aliquota, iss);
}
int Daruma32Simulada::Daruma_FI_ProgramaFormasPagamento(const QString& formas) {
    return comando("Daruma_FI_ProgramaFormasPagamento " + formas, [&] { return ecf_->programaFormaPagamento(formas); });
}
int Daruma32Simulada::Daruma_FI_EqualizaFormasPgto() {
    return comando("Daruma_FI_EqualizaFormasPgto", [&] { return ecf_->sucesso(); });
}

// --- Coupon -------------------------------------------------------------------------------------

int Daruma32Simulada::Daruma_FI_AbreCupom(const QString& documento) {
    return comando("Daruma_FI_AbreCupom " + documento, [&] { return ecf_->abreCupom(documento, {}, {}); });
}
int Daruma32Simulada::Daruma_FI_VendeItemTresDecimais(const QString& codigo, const QString& descricao,
                                                      const QString& aliquota, const QString& quantidade,
                                                      const QString& preco, const QString& tipo, const QString& valor) {
    const QString d = QStringLiteral("Daruma_FI_VendeItemTresDecimais %1|%2|%3|%4|%5|%6|%7")
                          .arg(codigo, descricao, aliquota, quantidade, preco, tipo, valor);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        Valor ajuste;
        if (!valorFI(quantidade, i.quantidade) || !valorFI(preco, i.preco) || !valorFI(valor, ajuste) ||
            (tipo != "D" && tipo != "A"))
            return ecf_->recuse(RecusaECF::TipoParametro);
        i.aliquota = codigoAliquota(aliquota);
        if (i.aliquota.isEmpty()) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
        // A discount is a percentage of the item; a surcharge a value.
        if (tipo == "A") i.acrescimo = ajuste;
        else i.desconto = ajuste;
        return ecf_->vendaItem(i, tipo == "D");
    });
}
int Daruma32Simulada::Daruma_FI_CancelaItemAnterior() {
    return cancelaItemAnterior();
}
int Daruma32Simulada::Daruma_FI_CancelaItemGenerico(const QString& item) {
    return cancelaItemGenerico(item);
}
int Daruma32Simulada::Daruma_FI_CancelaCupom() {
    return cancelaCupom();
}
int Daruma32Simulada::Daruma_FI_SubTotal(QByteArray& subtotal) {
    return subTotal(subtotal);
}
int Daruma32Simulada::Daruma_FI_NumeroCupom(QByteArray& coo) {
    return numeroCupom(coo);
}
int Daruma32Simulada::Daruma_FI_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) {
    return iniciaFechamentoCupom(tipo, modo, valor);
}
int Daruma32Simulada::Daruma_FI_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("Daruma_FI_EfetuaFormaPagamento %1|%2").arg(forma, valor), [&] {
        Valor v;
        if (!valorFI(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->efetuaPagamento(forma, v);
    });
}
int Daruma32Simulada::Daruma_FI_TerminaFechamentoCupom(const QString& mensagem) {
    return comando("Daruma_FI_TerminaFechamentoCupom " + QString(mensagem).replace('\n', "<LF>"),
                   [&] { return ecf_->terminaFechamento(mensagem); });
}
int Daruma32Simulada::Daruma_FI_StatusCupomFiscal(QByteArray& status) {
    return leitura("Daruma_FI_StatusCupomFiscal", status, [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        return QString::number(d == DocumentoECF::Cupom || d == DocumentoECF::Pagamento ? 1 : 0);
    });
}

// --- Day and readings ---------------------------------------------------------------------------

int Daruma32Simulada::Daruma_FI_ReducaoZ(const QString& data, const QString& hora) {
    return reducaoZ(data, hora);
}
int Daruma32Simulada::Daruma_FI_LeituraX() {
    return leituraX();
}
int Daruma32Simulada::Daruma_FI_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalData %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = dataD32(inicial);
        f.dataFinal = dataD32(final_);
        return ecf_->leituraMemoriaFiscal(f, true);
    });
}
int Daruma32Simulada::Daruma_FI_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_) {
    return leituraMemoriaFiscalReducao(QStringLiteral("%1|%2").arg(inicial, final_), inicial, final_, true);
}
int Daruma32Simulada::Daruma_FI_NumeroSerie(QByteArray& serie) {
    return leitura("Daruma_FI_NumeroSerie", serie, [&] {
        return ReturnSoDigitos(ecf_->dados().NumeroSerie).right(15).rightJustified(15, '0');
    });
}
int Daruma32Simulada::Daruma_FI_DataHoraImpressora(QByteArray& data, QByteArray& hora) {
    return dataHoraImpressora(data, hora);
}
int Daruma32Simulada::Daruma_FI_DataHoraReducao(QByteArray& data, QByteArray& hora) {
    return leituras("Daruma_FI_DataHoraReducao", [&](const auto& escreva) {
        const QDate d = ecf_->dados().DataUltimaReducao;
        escreva(data, d.isValid() ? d.toString("ddMMyy") : QStringLiteral("000000"));
        escreva(hora, ecf_->dados().HoraUltimaReducao.isEmpty() ? QStringLiteral("000000") : ecf_->dados().HoraUltimaReducao);
    });
}
int Daruma32Simulada::Daruma_FI_GrandeTotal(QByteArray& total) {
    return grandeTotal(total);
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int Daruma32Simulada::Daruma_FI_Sangria(const QString& valor) {
    return sangria(valor);
}
int Daruma32Simulada::Daruma_FI_Suprimento(const QString& valor, const QString& forma) {
    return suprimento(valor, forma);
}
int Daruma32Simulada::Daruma_FI_AbreRelatorioGerencial() {
    return comando("Daruma_FI_AbreRelatorioGerencial", [&] { return ecf_->abreRelatorio(1); });
}
int Daruma32Simulada::Daruma_FI_EnviarTextoCNF(const QString& texto) {
    return comando("Daruma_FI_EnviarTextoCNF " + texto, [&] { return ecf_->imprimaRelatorio(linhasD32(texto)); });
}
int Daruma32Simulada::Daruma_FI_FechaRelatorioGerencial() {
    return fechaRelatorioGerencial();
}
int Daruma32Simulada::Daruma_FI_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                                  const QString& coo) {
    return abreComprovanteNaoFiscalVinculado(forma, valor, coo);
}
int Daruma32Simulada::Daruma_FI_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
    return comando("Daruma_FI_UsaComprovanteNaoFiscalVinculado " + texto,
                   [&] { return ecf_->imprimaVinculado(linhasD32(texto)); });
}
int Daruma32Simulada::Daruma_FI_FechaComprovanteNaoFiscalVinculado() {
    return fechaComprovanteNaoFiscalVinculado();
}

// --- The later version: settings, status, memory tape -----------------------------------------

QString Daruma32Simulada::registro(const QString& secao, const QString& chave) const {
    return registro_.value(secao.toUpper() + '\\' + chave.toUpper());
}
int Daruma32Simulada::Daruma_Registry_AlteraRegistry(const QString& chave, const QString& valor) {
    registro_["ECF\\" + chave.toUpper()] = valor;
    return conectada() ? 1 : 0;
}
int Daruma32Simulada::Daruma_Registry_AplMensagem1(const QString& texto) { return Daruma_Registry_AlteraRegistry("MensagemApl1", texto); }
int Daruma32Simulada::Daruma_Registry_AplMensagem2(const QString& texto) { return Daruma_Registry_AlteraRegistry("MensagemApl2", texto); }
int Daruma32Simulada::Daruma_Registry_Path(const QString& pasta) { return Daruma_Registry_AlteraRegistry("Path", pasta); }
int Daruma32Simulada::Daruma_Registry_MFD_LeituraMFCompleta(const QString& completa) {
    return Daruma_Registry_AlteraRegistry("LeituraMFCompleta", completa);
}
int Daruma32Simulada::Daruma_Registry_AlterarRegistry(const QString& secao, const QString& chave, const QString& valor) {
    registro_[secao.toUpper() + '\\' + chave.toUpper()] = valor;
    return conectada() ? 1 : 0;
}
int Daruma32Simulada::Daruma_Registry_RetornaValor(const QString& secao, const QString& chave, QByteArray& valor) {
    escrevaFI(valor, Codec::paraWin1252(registro(secao, chave)));
    return conectada() ? 1 : 0;
}

bool Daruma32Simulada::grave(const QString& secao, const QString& nome, const QStringList& linhas) const {
    // A library that answers success and leaves the file as it was.
    if (semArquivoNovo()) return true;
    const QString pasta = registro(secao, "Path");
    if (pasta.isEmpty() || !QDir(pasta).exists()) return false;
    QFile f(caminho(pasta, nome));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(Codec::paraWin1252(linhas.join("\r\n") + "\r\n")) >= 0;
}

int Daruma32Simulada::Daruma_FI_RetornoImpressora(int& ack, int& st1, int& st2) {
    ack = st1 = st2 = 0;
    if (!conectada()) return 0;
    if (semResposta_) return 1;
    ack = 6;
    st1 = ultimo_.st1;
    st2 = ultimo_.st2;
    return 1;
}
int Daruma32Simulada::Daruma_FI_RetornaErroExtendido(QByteArray& erro) {
    if (!conectada() || semResposta_) return 0;
    int codigo = 0;
    switch (ultimo_.recusa) {
    case RecusaECF::Nenhuma: codigo = 20; break;
    case RecusaECF::ComandoInexistente: codigo = 16; break;
    case RecusaECF::NumeroParametros:
    case RecusaECF::TipoParametro: codigo = 25; break;
    case RecusaECF::DocumentoAberto: codigo = 56; break;
    case RecusaECF::AliquotaNaoProgramada: codigo = 18; break;
    case RecusaECF::AliquotasLotadas: codigo = 14; break;
    case RecusaECF::FormaNaoProgramada: codigo = 49; break;
    case RecusaECF::TotalizadorNaoProgramado: codigo = 30; break;
    case RecusaECF::CancelamentoNaoPermitido: codigo = 12; break;
    case RecusaECF::MemoriaLotada: codigo = 3; break;
    case RecusaECF::FimPapel: codigo = 50; break;
    case RecusaECF::NaoExecutado: codigo = 26; break;
    }
    escrevaFI(erro, IntToStrZeros(4, codigo).toLatin1());
    return 1;
}

std::optional<QString> Daruma32Simulada::informacao(const QString& indice) const {
    const EstadoECFSimulado& e = ecf_->dados();
    const int i = indice.trimmed().toInt();
    switch (i) {
    case 24: return IntToStrZeros(4, e.CRZ);
    case 30: return IntToStrZeros(6, e.CCF);
    case 33: return IntToStrZeros(6, e.GRG);
    case 45: return IntToStrZeros(4, e.CDC);
    // The serial number and, last, the letter of the additional memory.
    case 78: return e.NumeroSerie.leftJustified(20, ' ', true) + 'A';
    case 79: return e.Tipo.leftJustified(7, ' ', true);
    case 80: return QStringLiteral("DARUMA").leftJustified(20);
    case 81: return QStringLiteral("FS600").leftJustified(20);
    case 83: return e.Firmware.leftJustified(6, ' ', true);
    case 85: return ReturnSoDigitos(e.DataHoraUsuario);
    case 90: return e.CNPJ.leftJustified(20);
    case 94: return IntToStrZeros(2, e.Substituicoes);
    case 128: {
        QString nomes;
        for (int r = 0; r < 20; ++r) nomes += (r < e.Relatorios.size() ? e.Relatorios[r].nome : QString()).leftJustified(15, ' ', true);
        return nomes;
    }
    default: return std::nullopt;
    }
}

int Daruma32Simulada::Daruma_FIMFD_RetornaInformacao(const QString& indice, QByteArray& valor) {
    if (!informacao(indice)) return comando("Daruma_FIMFD_RetornaInformacao " + indice, [&] { return ecf_->recuse(RecusaECF::TipoParametro); });
    return leitura("Daruma_FIMFD_RetornaInformacao " + indice, valor, [&] { return *informacao(indice); });
}
int Daruma32Simulada::Daruma_FI_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& documento) {
    return comando(QStringLiteral("Daruma_FI_IdentificaConsumidor %1|%2|%3").arg(nome, endereco, documento), [&] {
        return ecf_->dados().Documento == DocumentoECF::Cupom ? ecf_->sucesso() : ecf_->recuse(RecusaECF::NaoExecutado);
    });
}
int Daruma32Simulada::Daruma_FI_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                          const QString& tipoQuantidade, const QString& quantidade, int casas,
                                          const QString& preco, const QString& tipoDesconto, const QString& desconto) {
    const QString d = QStringLiteral("Daruma_FI_VendeItem %1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(codigo, descricao, aliquota, tipoQuantidade, quantidade)
                          .arg(casas)
                          .arg(preco, tipoDesconto, desconto);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        const QStringList partes = desconto.split('-');
        if (tipoQuantidade != "F" || casas != 3 || tipoDesconto != "$" || partes.size() > 2 ||
            !valorFI(quantidade, i.quantidade) || !valorFI(preco, i.preco) || !valorFI(partes[0], i.desconto) ||
            (partes.size() == 2 && !valorFI(partes[1], i.acrescimo)))
            return ecf_->recuse(RecusaECF::TipoParametro);
        i.aliquota = codigoAliquota(aliquota);
        if (i.aliquota.isEmpty()) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
        return ecf_->vendaItem(i, false);
    });
}
int Daruma32Simulada::Daruma_FI_UsaUnidadeMedida(const QString& unidade) {
    return comando("Daruma_FI_UsaUnidadeMedida " + unidade, [&] { return ecf_->programaUnidade(unidade.trimmed()); });
}
int Daruma32Simulada::Daruma_FI_StatusComprovanteNaoFiscalVinculado(QByteArray& status) {
    return leitura("Daruma_FI_StatusComprovanteNaoFiscalVinculado", status,
                   [&] { return QString::number(ecf_->dados().Documento == DocumentoECF::Vinculado ? 1 : 0); });
}
int Daruma32Simulada::Daruma_FI_LeituraMemoriaFiscalSerialData(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalSerialData %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = dataD32(inicial);
        f.dataFinal = dataD32(final_);
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, registro("ECF", "LeituraMFCompleta") == "1", &linhas);
        if (s.executado() && !grave("ECF", "RETORNO.TXT", linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int Daruma32Simulada::Daruma_FI_LeituraMemoriaFiscalSerialReducao(const QString& inicial, const QString& final_) {
    return comando(QStringLiteral("Daruma_FI_LeituraMemoriaFiscalSerialReducao %1|%2").arg(inicial, final_), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.trimmed().toInt();
        f.final_ = final_.trimmed().toInt();
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, registro("ECF", "LeituraMFCompleta") == "1", &linhas);
        if (s.executado() && !grave("ECF", "RETORNO.TXT", linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int Daruma32Simulada::Daruma_FIMFD_DownloadDaMFD(const QString& inicial, const QString& final_, const QString& tipo) {
    return comando(QStringLiteral("Daruma_FIMFD_DownloadDaMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        if (tipo != "COO" && tipo != "DATAM") return ecf_->recuse(RecusaECF::TipoParametro);
        QStringList linhas;
        const StatusECF s = ecf_->leiaMFD(tipo == "COO", inicial, final_, linhas);
        if (s.executado() && !grave("ECF", "RETORNO.TXT", linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int Daruma32Simulada::Daruma_FIMFD_GerarMFPAF_Data(const QString& inicial, const QString& final_) {
    const QDate de = QDate::fromString(inicial, "ddMMyyyy"), ate = QDate::fromString(final_, "ddMMyyyy");
    if (!de.isValid() || !ate.isValid() || ate < de) {
        comando(QStringLiteral("Daruma_FIMFD_GerarMFPAF_Data %1|%2").arg(inicial, final_), [&] { return ecf_->recuse(RecusaECF::TipoParametro); });
        return -2;
    }
    return comando(QStringLiteral("Daruma_FIMFD_GerarMFPAF_Data %1|%2").arg(inicial, final_), [&] {
        const QString pasta = registro("AtoCotepe", "Path");
        QTemporaryDir temporaria;
        const QString memoria = caminho(temporaria.path(), "MEMORIA.MFD");
        if (pasta.isEmpty() || GraveMemoriasSimuladas(*ecf_, memoria) == 0 ||
            GereArquivoAto17Simulado(memoria, caminho(pasta, "MF.TXT"), de.toString("yyyyMMdd"), ate.toString("yyyyMMdd")) != 1)
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return ecf_->sucesso();
    });
}
int Daruma32Simulada::Daruma_FI_VerificaFormasPagamentoEx(QByteArray& formas) {
    return leitura("Daruma_FI_VerificaFormasPagamentoEx", formas, [&] {
        QStringList t;
        const auto& f = ecf_->dados().FormasPagamento;
        for (int i = 0; i < 20; ++i)
            t << (i < f.size() ? f[i].nome.leftJustified(16, ' ', true) + centavosFI(f[i].totalDia, 20) : QString(36, '0'));
        Valor total;
        for (const TotalizadorECFSimulado& x : f) total += x.totalDia;
        return (t << centavosFI(total, 20) << centavosFI(Valor(), 20)).join(',');
    });
}
int Daruma32Simulada::Daruma_FI_RelatorioGerencial(const QString& texto) {
    return comando("Daruma_FI_RelatorioGerencial " + texto, [&] { return ecf_->imprimaRelatorio(linhasD32(texto)); });
}
int Daruma32Simulada::Daruma_FI_SaltarLinhas(int linhas) {
    return comando(QStringLiteral("Daruma_FI_SaltarLinhas %1").arg(linhas), [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        if (d == DocumentoECF::Relatorio) return ecf_->imprimaRelatorio(QString(qMax(linhas - 1, 0), '\n'));
        if (d == DocumentoECF::Vinculado) return ecf_->imprimaVinculado(QString(qMax(linhas - 1, 0), '\n'));
        return ecf_->sucesso();
    });
}
int Daruma32Simulada::Daruma_FIMFD_AcionarGuilhotina() {
    return comando("Daruma_FIMFD_AcionarGuilhotina", [&] { return ecf_->corte(); });
}
int Daruma32Simulada::Daruma_FI_PalavraStatusBinario(QByteArray& status) {
    return leitura("Daruma_FI_PalavraStatusBinario", status, [&] { return QString(16, '0'); });
}
int Daruma32Simulada::Daruma_FI_DadosUltimaReducao(QByteArray& dados) {
    return leitura("Daruma_FI_DadosUltimaReducao", dados, [&] {
        const QStringList& z = ecf_->dados().UltimaReducao;
        QStringList campos;
        for (int i = 0; i < 16; ++i) campos << z.value(i, i == 0 ? QStringLiteral("00") : QStringLiteral("0"));
        return campos.join(',');
    });
}
int Daruma32Simulada::Daruma_FI_RetornaCRO(QByteArray& cro) {
    return leitura("Daruma_FI_RetornaCRO", cro, [&] { return IntToStrZeros(4, ecf_->dados().CRO); });
}
int Daruma32Simulada::Daruma_FI_RetornaCRZ(QByteArray& crz) {
    return leitura("Daruma_FI_RetornaCRZ", crz, [&] { return IntToStrZeros(4, ecf_->dados().CRZ); });
}
int Daruma32Simulada::Daruma_FI_RetornaGNF(QByteArray& gnf) {
    return leitura("Daruma_FI_RetornaGNF", gnf, [&] { return IntToStrZeros(6, ecf_->dados().GNF); });
}
int Daruma32Simulada::Daruma_FI_AcionaGaveta() {
    return acionaGaveta();
}
int Daruma32Simulada::Daruma_FI_DataMovimento(QByteArray& data) {
    return leitura("Daruma_FI_DataMovimento", data, [&] {
        const QDate d = ecf_->dados().DataMovimento;
        return d.isValid() ? d.toString("ddMMyy") : QStringLiteral("010100");
    });
}
int Daruma32Simulada::Daruma_FI_RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) {
    return comando(QStringLiteral("Daruma_FI_RecebimentoNaoFiscal %1|%2|%3").arg(indice, valor, forma), [&] {
        Valor v;
        bool ok = false;
        const int n = indice.trimmed().toInt(&ok);
        if (!ok || n < 3 || !valorFI(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->recebimentoNaoFiscal(n - 2, v, forma);
    });
}
int Daruma32Simulada::Daruma_FI_VerificaTotalizadoresNaoFiscaisEx(QByteArray& totalizadores) {
    return leitura("Daruma_FI_VerificaTotalizadoresNaoFiscaisEx", totalizadores, [&] {
        QStringList t;
        for (const TotalizadorECFSimulado& n : ecf_->dados().NaoFiscais) t << n.nome;
        return t.join(',');
    });
}
int Daruma32Simulada::Daruma_FI_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) {
    return comando(QStringLiteral("Daruma_FI_NomeiaTotalizadorNaoSujeitoIcms %1|%2").arg(indice).arg(nome),
                   [&] { return indice < 3 ? ecf_->recuse(RecusaECF::TipoParametro) : ecf_->nomeiaTotalizadorNaoFiscal(indice - 2, nome); });
}
int Daruma32Simulada::Daruma_FIMFD_ProgramaRelatoriosGerenciais(const QString& nome) {
    return comando("Daruma_FIMFD_ProgramaRelatoriosGerenciais " + nome, [&] {
        const auto& r = ecf_->dados().Relatorios;
        int livre = int(r.size()) + 1;
        for (int i = 0; i < r.size(); ++i)
            if (r[i].nome.trimmed().isEmpty()) {
                livre = i + 1;
                break;
            }
        return ecf_->nomeiaRelatorio(livre, nome);
    });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct InstaladaDaruma32 {
    BibliotecaDaruma32* instalada = nullptr;
    std::unique_ptr<Daruma32Simulada> simulada;
    QString pasta;
};

InstaladaDaruma32& daruma32() {
    static InstaladaDaruma32 b;
    return b;
}

}  // namespace

BibliotecaDaruma32* bibliotecaDaruma32() {
    InstaladaDaruma32& b = daruma32();
    if (b.instalada) return b.instalada;
    if (!DispositivoECFSimulado()) return nullptr;
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<Daruma32Simulada>(pasta);
        b.pasta = pasta;
    }
    return b.simulada.get();
}

void instaleBibliotecaDaruma32(BibliotecaDaruma32* biblioteca) {
    InstaladaDaruma32& b = daruma32();
    b.instalada = biblioteca;
    if (!biblioteca) {
        b.simulada.reset();
        b.pasta.clear();
    }
}
