#include "printers/simulador/epson_simulada.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/biblioteca_em_uso.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace epsonsimulada {

constexpr int RecusaBase = 0x0100;
const QString IndicesAliquota = QStringLiteral("123456789ABCDEFG");

int codigoRecusa(const StatusECF& s) { return s.executado() ? 0 : RecusaBase + int(s.recusa); }

QString zeros(int largura, int64_t n) { return IntToStrZeros(largura, n < 0 ? -n : n); }
QString centavos(Valor v, int largura) { return zeros(largura, v.bruto() / 100); }

// A digit text with implied decimals; false for anything else (the library checks its input).
bool valorDigitos(const QString& texto, int casas, Valor& v) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 15 || casas < 0 || casas > 4) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    int64_t escala = 1;
    for (int i = casas; i < 4; ++i) escala *= 10;
    v = Valor::deBruto(t.toLongLong() * escala);
    return true;
}

bool chaveIgual(const QString& a, const QString& b) {
    return UpperCaseSemAcentos(a.trimmed()).left(15) == UpperCaseSemAcentos(b.trimmed()).left(15);
}

QDate dataDigitos(const QString& texto) { return QDate::fromString(texto.trimmed(), "ddMMyyyy"); }

}  // namespace epsonsimulada

using namespace epsonsimulada;

EpsonSimulada::EpsonSimulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

int EpsonSimulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return EpsonSemComunicacao;
    const FalhaComandoECF f = receba("EPSON_" + descricao, "InterfaceEpson");
    switch (f) {
    case FalhaComandoECF::SemResposta: return EpsonSemComunicacao;
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: return codigoRecusa(ecf_->recuse(RecusaECF::NaoExecutado));
    case FalhaComandoECF::Nenhuma: break;
    }
    return codigoRecusa(acao());
}

int EpsonSimulada::leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta) {
    return comando(descricao, [&] {
        escrevaResposta(buffer, respostaLida(descricao, Codec::paraWin1252(resposta())));
        return ecf_->sucesso();
    });
}

QString EpsonSimulada::nomeForma(const QString& numero) const {
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    const auto& formas = ecf_->dados().FormasPagamento;
    return ok && n >= 1 && n <= formas.size() ? formas[n - 1].nome : QString();
}

// --- Port and settings --------------------------------------------------------------------------

int EpsonSimulada::EPSON_Serial_Abrir_PortaEx() {
    // The library holds one port: opened again before it was closed, it answers "in use".
    constexpr int PortaEmUso = 0x0106;
    if (portaAberta_) return PortaEmUso;
    if (!conectada()) return EpsonSemComunicacao;
    if (ecf_->falhasAgora().excecao) throw std::runtime_error("InterfaceEpson: falha da biblioteca");
    portaAberta_ = true;
    return 0;
}
int EpsonSimulada::EPSON_Serial_Fechar_Porta() {
    portaAberta_ = false;
    return 0;
}
int EpsonSimulada::EPSON_Fiscal_Mensagem_Aplicacao(const QString& linha1, const QString& linha2) {
    return comando("Fiscal_Mensagem_Aplicacao " + linha1 + '|' + linha2,
                   [&] { return ecf_->programaIdAplicativo(linha1); });
}
int EpsonSimulada::EPSON_Config_Horario_Verao() {
    return comando("Config_Horario_Verao", [&] { return ecf_->programaHorarioVerao(); });
}

// --- Tables -------------------------------------------------------------------------------------

int EpsonSimulada::EPSON_Obter_Tabela_Aliquotas(QByteArray& tabela) {
    return leitura("Obter_Tabela_Aliquotas", tabela, [&] {
        // 24 records of 23: kind and index, the rate (4 digits), the day's total (17 digits).
        QString t;
        const auto& a = ecf_->dados().Aliquotas;
        for (int i = 0; i < 24; ++i)
            t += i < a.size() && i < IndicesAliquota.size()
                     ? QString(a[i].iss ? 'S' : 'T') + IndicesAliquota[i] + centavos(a[i].taxa, 4) +
                           centavos(a[i].totalDia, 17)
                     : QStringLiteral("  ") + QString(21, '0');
        return t + QStringLiteral("  ");
    });
}
int EpsonSimulada::EPSON_Config_Aliquota(const QString& taxa, bool iss) {
    return comando(QStringLiteral("Config_Aliquota %1|%2").arg(taxa).arg(iss ? 1 : 0), [&] {
        Valor v;
        if (!valorDigitos(taxa, 2, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        for (const AliquotaECFSimulada& a : ecf_->dados().Aliquotas)
            if (a.taxa == v && a.iss == iss) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->programaAliquota(v, iss);
    });
}
int EpsonSimulada::EPSON_Config_Forma_Pagamento(int vinculado, const QString& numero, const QString& nome) {
    return comando(QStringLiteral("Config_Forma_Pagamento %1|%2|%3").arg(vinculado).arg(numero, nome),
                   [&] { return ecf_->programaFormaPagamento(nome); });
}
int EpsonSimulada::EPSON_Obter_Tabela_Pagamentos(QByteArray& tabela) {
    return leitura("Obter_Tabela_Pagamentos", tabela, [&] {
        // 20 records of 44: number, name (15), the day's total (17), the linked-voucher flag and
        // nine blanks.
        QString t;
        const auto& f = ecf_->dados().FormasPagamento;
        for (int i = 0; i < 20; ++i)
            t += zeros(2, i + 1) + (i < f.size() ? f[i].nome.leftJustified(15, ' ', true) + centavos(f[i].totalDia, 17) + '1'
                                                 : QString(15, ' ') + QString(17, '0') + '0') +
                 QString(9, ' ');
        return t + QStringLiteral("  ");
    });
}
int EpsonSimulada::EPSON_Obter_Tabela_NaoFiscais(QByteArray& tabela) {
    return leitura("Obter_Tabela_NaoFiscais", tabela, [&] {
        QString t;
        const auto& n = ecf_->dados().NaoFiscais;
        for (int i = 0; i < 20; ++i)
            t += zeros(2, i + 1) + (i < n.size() ? n[i].nome.leftJustified(15, ' ', true) + centavos(n[i].totalDia, 17)
                                                 : QString(15, ' ') + QString(17, '0'));
        return t + QStringLiteral(" ");
    });
}
int EpsonSimulada::EPSON_Config_Totalizador_NaoFiscal(const QString& nome, int& indice) {
    indice = 0;
    return comando("Config_Totalizador_NaoFiscal " + nome, [&] {
        const int livre = int(ecf_->dados().NaoFiscais.size()) + 1;
        const StatusECF s = ecf_->nomeiaTotalizadorNaoFiscal(livre, nome);
        if (s.executado()) indice = livre;
        return s;
    });
}
int EpsonSimulada::EPSON_Obter_Tabela_Relatorios_Gerenciais(QByteArray& tabela) {
    return leitura("Obter_Tabela_Relatorios_Gerenciais", tabela, [&] {
        // 20 records of 21: index, name (15), the report's counter (4).
        QString t;
        const auto& r = ecf_->dados().Relatorios;
        for (int i = 0; i < 20; ++i)
            t += zeros(2, i + 1) + (i < r.size() ? r[i].nome.leftJustified(15, ' ', true) + zeros(4, r[i].contador)
                                                 : QString(15, ' ') + QStringLiteral("0000"));
        return t + QStringLiteral("  ");
    });
}
int EpsonSimulada::EPSON_Config_Relatorio_Gerencial(const QString& nome) {
    return comando("Config_Relatorio_Gerencial " + nome, [&] {
        const auto& r = ecf_->dados().Relatorios;
        int livre = int(r.size()) + 1;
        for (int i = 0; i < r.size(); ++i) {
            if (chaveIgual(r[i].nome, nome)) return ecf_->sucesso();
            if (r[i].nome.trimmed().isEmpty() && livre > i + 1) livre = i + 1;
        }
        return ecf_->nomeiaRelatorio(livre, nome);
    });
}

// --- Coupon -------------------------------------------------------------------------------------

int EpsonSimulada::EPSON_Fiscal_Abrir_Cupom(const QString& documento, const QString& nome, const QString& endereco1,
                                            const QString& endereco2, int posicao) {
    return comando(QStringLiteral("Fiscal_Abrir_Cupom %1|%2|%3|%4|%5").arg(documento, nome, endereco1, endereco2).arg(posicao),
                   [&] { return ecf_->abreCupom(documento, nome, (endereco1 + ' ' + endereco2).trimmed()); });
}
int EpsonSimulada::EPSON_Fiscal_Vender_Item(const QString& codigo, const QString& descricao, const QString& quantidade,
                                            int casasQuantidade, const QString& unidade, const QString& preco,
                                            int casasPreco, const QString& aliquota, int linhas) {
    const QString d = QStringLiteral("Fiscal_Vender_Item %1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(codigo, descricao, quantidade)
                          .arg(casasQuantidade)
                          .arg(unidade, preco)
                          .arg(casasPreco)
                          .arg(aliquota)
                          .arg(linhas);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        i.unidade = unidade;
        if (!valorDigitos(quantidade, casasQuantidade, i.quantidade) || !valorDigitos(preco, casasPreco, i.preco))
            return ecf_->recuse(RecusaECF::TipoParametro);
        // "T1", "S3": the kind and index of a programmed rate; f, i, n the fixed totalizers.
        const QString a = aliquota.trimmed();
        if (a == "f" || a == "F") i.aliquota = "FF";
        else if (a == "i" || a == "I") i.aliquota = "II";
        else if (a == "n" || a == "N") i.aliquota = "NN";
        else {
            const int indice = a.size() == 2 ? int(IndicesAliquota.indexOf(a[1])) : -1;
            const auto& taxas = ecf_->dados().Aliquotas;
            if (indice < 0 || indice >= taxas.size() || (a[0] == 'S') != taxas[indice].iss ||
                (a[0] != 'S' && a[0] != 'T'))
                return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
            i.aliquota = zeros(2, indice + 1);
        }
        return ecf_->vendaItem(i, false);
    });
}
int EpsonSimulada::EPSON_Fiscal_Desconto_Acrescimo_Item(const QString& valor, int casas, bool desconto,
                                                        bool percentual) {
    return comando(QStringLiteral("Fiscal_Desconto_Acrescimo_Item %1|%2|%3|%4")
                       .arg(valor)
                       .arg(casas)
                       .arg(desconto ? 1 : 0)
                       .arg(percentual ? 1 : 0),
                   [&] {
                       Valor v;
                       if (percentual || !valorDigitos(valor, casas, v)) return ecf_->recuse(RecusaECF::TipoParametro);
                       const int item = int(ecf_->dados().Itens.size());
                       return desconto ? ecf_->descontoItem(item, v) : ecf_->acrescimoItem(item, v);
                   });
}
int EpsonSimulada::EPSON_Fiscal_Cancelar_Ultimo_Item() {
    return comando("Fiscal_Cancelar_Ultimo_Item", [&] { return ecf_->cancelaItemAnterior(); });
}
int EpsonSimulada::EPSON_Fiscal_Cancelar_Item(const QString& item) {
    return comando("Fiscal_Cancelar_Item " + item, [&] {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        return ok ? ecf_->cancelaItem(n) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int EpsonSimulada::EPSON_Fiscal_Cancelar_Cupom() {
    mensagem_.clear();
    return comando("Fiscal_Cancelar_Cupom", [&] { return ecf_->cancelaCupom(); });
}
int EpsonSimulada::EPSON_Fiscal_Obter_SubTotal(QByteArray& subtotal) {
    return leitura("Fiscal_Obter_SubTotal", subtotal, [&] { return centavos(ecf_->subtotal() + ecf_->dados().Ajuste, 21); });
}
int EpsonSimulada::EPSON_Obter_Contadores(QByteArray& contadores) {
    return leitura("Obter_Contadores", contadores, [&] {
        // COO, CRZ, CRO, GNF, CDC, CFD, GRG, CCF: six digits each.
        const EstadoECFSimulado& e = ecf_->dados();
        return zeros(6, e.COO) + zeros(6, e.CRZ) + zeros(6, e.CRO) + zeros(6, e.GNF) + zeros(6, e.CDC) + zeros(6, 0) +
               zeros(6, e.GRG) + zeros(6, e.CCF) + QString(53, '0');
    });
}
int EpsonSimulada::EPSON_Fiscal_Desconto_Acrescimo_Subtotal(const QString& valor, int casas, bool desconto,
                                                            bool percentual) {
    return comando(QStringLiteral("Fiscal_Desconto_Acrescimo_Subtotal %1|%2|%3|%4")
                       .arg(valor)
                       .arg(casas)
                       .arg(desconto ? 1 : 0)
                       .arg(percentual ? 1 : 0),
                   [&] {
                       Valor v;
                       if (percentual || !valorDigitos(valor, casas, v)) return ecf_->recuse(RecusaECF::TipoParametro);
                       return ecf_->iniciaFechamento(desconto ? -v : v);
                   });
}
int EpsonSimulada::EPSON_Fiscal_Pagamento(const QString& numero, const QString& valor, int casas,
                                          const QString& descricao1, const QString& descricao2) {
    return comando(QStringLiteral("Fiscal_Pagamento %1|%2|%3|%4|%5").arg(numero, valor).arg(casas).arg(descricao1, descricao2),
                   [&] {
                       Valor v;
                       const QString forma = nomeForma(numero);
                       if (!valorDigitos(valor, casas, v)) return ecf_->recuse(RecusaECF::TipoParametro);
                       if (forma.isEmpty()) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
                       // The first payment of a coupon without an adjustment starts its payment phase.
                       if (ecf_->dados().Documento == DocumentoECF::Cupom) {
                           const StatusECF s = ecf_->iniciaFechamento(Valor());
                           if (!s.executado()) return s;
                       }
                       return ecf_->efetuaPagamento(forma, v);
                   });
}
int EpsonSimulada::EPSON_Fiscal_Imprimir_Mensagem(const QStringList& linhas) {
    return comando("Fiscal_Imprimir_Mensagem " + linhas.join('|'), [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        if (d != DocumentoECF::Cupom && d != DocumentoECF::Pagamento) return ecf_->recuse(RecusaECF::NaoExecutado);
        mensagem_ = linhas;
        return ecf_->sucesso();
    });
}
int EpsonSimulada::EPSON_Fiscal_Fechar_Cupom(bool cortar, bool adicional) {
    return comando(QStringLiteral("Fiscal_Fechar_Cupom %1|%2").arg(cortar ? 1 : 0).arg(adicional ? 1 : 0), [&] {
        const StatusECF s = ecf_->terminaFechamento(mensagem_.join('\n'));
        if (s.executado()) mensagem_.clear();
        return s;
    });
}
int EpsonSimulada::EPSON_Obter_Estado_Cupom(QByteArray& estado) {
    return leitura("Obter_Estado_Cupom", estado, [&] {
        int tipo = 0;
        switch (ecf_->dados().Documento) {
        case DocumentoECF::Livre: tipo = comprovanteAberto_ ? 4 : 0; break;
        case DocumentoECF::Cupom: tipo = 1; break;
        case DocumentoECF::Pagamento: tipo = 2; break;
        case DocumentoECF::Vinculado: tipo = 3; break;
        case DocumentoECF::Relatorio: tipo = 5; break;
        }
        return zeros(2, tipo) + zeros(6, ecf_->dados().COO) + QString(53, '0');
    });
}

// --- Day and readings ---------------------------------------------------------------------------

int EpsonSimulada::EPSON_RelatorioFiscal_ReducaoZ(const QString& data, const QString& hora, int opcao,
                                                  QByteArray& resposta) {
    return comando(QStringLiteral("RelatorioFiscal_ReducaoZ %1|%2|%3").arg(data, hora).arg(opcao), [&] {
        const StatusECF s = ecf_->reducaoZ();
        if (s.executado()) {
            const QByteArray crz = zeros(4, ecf_->dados().CRZ).toLatin1();
            std::memcpy(resposta.data(), crz.constData(), size_t(qMin(resposta.size(), crz.size())));
        }
        return s;
    });
}
int EpsonSimulada::EPSON_RelatorioFiscal_LeituraX() {
    return comando("RelatorioFiscal_LeituraX", [&] { return ecf_->leituraX(); });
}
int EpsonSimulada::EPSON_RelatorioFiscal_Salvar_LeituraX(const QString& arquivo) {
    return comando("RelatorioFiscal_Salvar_LeituraX " + arquivo, [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leituraX(&linhas);
        if (s.executado() && !ecf_->graveArquivoLeitura(arquivo, linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int EpsonSimulada::EPSON_RelatorioFiscal_Abrir_Dia() {
    return comando("RelatorioFiscal_Abrir_Dia", [&] {
        return ecf_->dados().Documento == DocumentoECF::Livre ? ecf_->sucesso() : ecf_->recuse(RecusaECF::DocumentoAberto);
    });
}
int EpsonSimulada::EPSON_Obter_Dados_Impressora(QByteArray& dados) {
    return leitura("Obter_Dados_Impressora", dados, [&] {
        // Serial (20), manufacturer's code (20), brand, model, type (20 each), then blanks.
        return ecf_->dados().NumeroSerie.leftJustified(20, ' ', true) + QString(20, ' ') +
               QStringLiteral("EPSON").leftJustified(20) + QStringLiteral("TM-T81 FBII").leftJustified(20) +
               QStringLiteral("ECF-IF").leftJustified(20) + QString(11, ' ');
    });
}
int EpsonSimulada::EPSON_Obter_Hora_Relogio(QByteArray& dataHora) {
    return leitura("Obter_Hora_Relogio", dataHora, [&] { return ecf_->agora().toString("ddMMyyyyhhmmss") + "00"; });
}
int EpsonSimulada::EPSON_Obter_Dados_Jornada(QByteArray& dados) {
    return leitura("Obter_Dados_Jornada", dados, [&] {
        // Movement date (8), the last reduction's time (6), its date (8), then the counters.
        const EstadoECFSimulado& e = ecf_->dados();
        const QString movimento = e.DataMovimento.isValid() ? e.DataMovimento.toString("ddMMyyyy") : QString(8, '0');
        const QString ultima = e.DataUltimaReducao.isValid() ? e.DataUltimaReducao.toString("ddMMyyyy") : QString(8, '0');
        const QString hora = e.HoraUltimaReducao.isEmpty() ? QString(6, '0') : e.HoraUltimaReducao.left(6);
        return movimento + hora + ultima + zeros(6, e.CRZ) + QString(43, '0');
    });
}
int EpsonSimulada::EPSON_Obter_Numero_ECF_Loja(QByteArray& numero) {
    return leitura("Obter_Numero_ECF_Loja", numero, [&] { return zeros(3, ecf_->dados().NumeroCaixa) + QString(13, '0'); });
}
int EpsonSimulada::EPSON_Obter_Data_Hora_Jornada(QByteArray& dataHora) {
    return leitura("Obter_Data_Hora_Jornada", dataHora, [&] {
        const QDate d = ecf_->dados().DataMovimento;
        return (d.isValid() ? d.toString("ddMMyyyy") : QString(8, '0')) + ecf_->agora().toString("hhmmss") + "00";
    });
}
int EpsonSimulada::EPSON_Obter_GT(QByteArray& total) {
    return leitura("Obter_GT", total, [&] { return centavos(ecf_->dados().GrandeTotal, 21); });
}
int EpsonSimulada::EPSON_RelatorioFiscal_Leitura_MF(const QString& inicial, const QString& final_, int tipo,
                                                    QByteArray& resposta, const QString& arquivo, uint16_t reservado,
                                                    int tamanho) {
    (void)resposta;
    return comando(QStringLiteral("RelatorioFiscal_Leitura_MF %1|%2|%3|%4|%5|%6")
                       .arg(inicial, final_)
                       .arg(tipo)
                       .arg(arquivo)
                       .arg(reservado)
                       .arg(tamanho),
                   [&] {
                       if ((tipo < 4 || tipo > 7) && (tipo < 16 || tipo > 19)) return ecf_->recuse(RecusaECF::TipoParametro);
                       FaixaMemoriaFiscal f;
                       f.porData = (tipo & 1) != 0;
                       if (f.porData) {
                           f.dataInicial = dataDigitos(inicial);
                           f.dataFinal = dataDigitos(final_);
                       } else {
                           f.inicial = inicial.trimmed().toInt();
                           f.final_ = final_.trimmed().toInt();
                       }
                       const bool completa = (tipo & 2) == 0;
                       if (tipo < 16) return ecf_->leituraMemoriaFiscal(f, completa);
                       QStringList linhas;
                       const StatusECF s = ecf_->leituraMemoriaFiscal(f, completa, &linhas);
                       if (s.executado() && !semArquivoNovo() && !ecf_->graveArquivoLeitura(arquivo, linhas))
                           return ecf_->recuse(RecusaECF::NaoExecutado);
                       return s;
                   });
}
int EpsonSimulada::EPSON_Obter_Dados_Usuario(QByteArray& dados) {
    return leitura("Obter_Dados_Usuario", dados, [&] {
        return FormateCPFCNPJ(ecf_->dados().CNPJ).leftJustified(18, ' ', true) + ecf_->dados().IE.leftJustified(20, ' ', true) + QString(12, ' ');
    });
}
int EpsonSimulada::EPSON_Obter_Numero_Usuario(QByteArray& numero) {
    return leitura("Obter_Numero_Usuario", numero, [&] { return zeros(3, ecf_->dados().Substituicoes) + QStringLiteral(" "); });
}
int EpsonSimulada::EPSON_Obter_Versao_SWBasicoEX(QByteArray& versao, QByteArray& data, QByteArray& hora) {
    const int r = leitura("Obter_Versao_SWBasicoEX", versao, [&] { return ecf_->dados().Firmware; });
    if (r != 0) return r;
    const QString gravacao = ReturnSoDigitos(ecf_->dados().DataHoraSoftwareBasico);
    const QByteArray d = gravacao.left(8).toLatin1(), h = gravacao.mid(8, 6).toLatin1();
    std::memcpy(data.data(), d.constData(), size_t(qMin(data.size(), d.size())));
    std::memcpy(hora.data(), h.constData(), size_t(qMin(hora.size(), h.size())));
    return 0;
}
int EpsonSimulada::EPSON_Obter_Versao_SWBasico(QByteArray& versao) {
    return leitura("Obter_Versao_SWBasico", versao, [&] { return ecf_->dados().Firmware.leftJustified(16, ' ', true); });
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int EpsonSimulada::EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(const QString& indice) {
    return comando("NaoFiscal_Abrir_Relatorio_Gerencial " + indice, [&] {
        bool ok = false;
        const int n = indice.trimmed().toInt(&ok);
        return ok ? ecf_->abreRelatorio(n) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int EpsonSimulada::EPSON_NaoFiscal_Imprimir_Linha(const QString& linha) {
    return comando("NaoFiscal_Imprimir_Linha " + linha, [&] {
        if (ecf_->dados().Documento == DocumentoECF::Vinculado) return ecf_->imprimaVinculado(linha);
        if (ecf_->dados().Documento == DocumentoECF::Relatorio) return ecf_->imprimaRelatorio(linha);
        return ecf_->recuse(RecusaECF::NaoExecutado);
    });
}
int EpsonSimulada::EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(bool cortar) {
    return comando(QStringLiteral("NaoFiscal_Fechar_Relatorio_Gerencial %1").arg(cortar ? 1 : 0),
                   [&] { return ecf_->fechaRelatorio(); });
}
int EpsonSimulada::EPSON_NaoFiscal_Abrir_CCD(const QString& numero, const QString& valor, int casas,
                                             const QString& parcelas) {
    return comando(QStringLiteral("NaoFiscal_Abrir_CCD %1|%2|%3|%4").arg(numero, valor).arg(casas).arg(parcelas), [&] {
        Valor v;
        const QString forma = nomeForma(numero);
        if (!valorDigitos(valor, casas, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        if (forma.isEmpty()) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
        bool pago = false;
        for (const PagamentoECFSimulado& p : ecf_->dados().PagamentosUltimoCupom)
            pago = pago || (chaveIgual(p.forma, forma) && p.valor == v);
        if (!pago) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
        return ecf_->abreVinculado(forma, 0);
    });
}
int EpsonSimulada::EPSON_NaoFiscal_Fechar_CCD(bool cortar) {
    return comando(QStringLiteral("NaoFiscal_Fechar_CCD %1").arg(cortar ? 1 : 0), [&] { return ecf_->fechaVinculado(); });
}
int EpsonSimulada::EPSON_NaoFiscal_Sangria(const QString& valor, int casas) {
    return comando(QStringLiteral("NaoFiscal_Sangria %1|%2").arg(valor).arg(casas), [&] {
        Valor v;
        return valorDigitos(valor, casas, v) ? ecf_->sangria(v) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int EpsonSimulada::EPSON_NaoFiscal_Fundo_Troco(const QString& valor, int casas) {
    return comando(QStringLiteral("NaoFiscal_Fundo_Troco %1|%2").arg(valor).arg(casas), [&] {
        Valor v;
        return valorDigitos(valor, casas, v) ? ecf_->suprimento(v, QString()) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int EpsonSimulada::EPSON_NaoFiscal_Abrir_Comprovante(const QString& documento, const QString& nome,
                                                     const QString& endereco1, const QString& endereco2, int posicao) {
    return comando(QStringLiteral("NaoFiscal_Abrir_Comprovante %1|%2|%3|%4|%5")
                       .arg(documento, nome, endereco1, endereco2)
                       .arg(posicao),
                   [&] {
                       if (ecf_->dados().Documento != DocumentoECF::Livre || comprovanteAberto_)
                           return ecf_->recuse(RecusaECF::DocumentoAberto);
                       comprovanteAberto_ = true;
                       totalizador_ = 0;
                       valorComprovante_ = Valor();
                       return ecf_->sucesso();
                   });
}
int EpsonSimulada::EPSON_NaoFiscal_Vender_Item(const QString& indice, const QString& valor, int casas) {
    return comando(QStringLiteral("NaoFiscal_Vender_Item %1|%2|%3").arg(indice, valor).arg(casas), [&] {
        Valor v;
        bool ok = false;
        const int n = indice.trimmed().toInt(&ok);
        const auto& t = ecf_->dados().NaoFiscais;
        if (!comprovanteAberto_ || totalizador_ != 0) return ecf_->recuse(RecusaECF::NaoExecutado);
        if (!ok || !valorDigitos(valor, casas, v) || v.bruto() <= 0) return ecf_->recuse(RecusaECF::TipoParametro);
        if (n < 1 || n > t.size() || t[n - 1].nome.isEmpty()) return ecf_->recuse(RecusaECF::TotalizadorNaoProgramado);
        totalizador_ = n;
        valorComprovante_ = v;
        return ecf_->sucesso();
    });
}
int EpsonSimulada::EPSON_NaoFiscal_Pagamento(const QString& forma, const QString& valor, int casas,
                                             const QString& descricao1, const QString& descricao2) {
    return comando(QStringLiteral("NaoFiscal_Pagamento %1|%2|%3|%4|%5").arg(forma, valor).arg(casas).arg(descricao1, descricao2),
                   [&] {
                       Valor v;
                       if (!comprovanteAberto_ || totalizador_ == 0) return ecf_->recuse(RecusaECF::NaoExecutado);
                       if (!valorDigitos(valor, casas, v) || v != valorComprovante_)
                           return ecf_->recuse(RecusaECF::TipoParametro);
                       const StatusECF s = ecf_->recebimentoNaoFiscal(totalizador_, v, forma);
                       if (s.executado()) comprovanteAberto_ = false;
                       return s;
                   });
}
int EpsonSimulada::EPSON_NaoFiscal_Cancelar_Comprovante() {
    return comando("NaoFiscal_Cancelar_Comprovante", [&] {
        if (!comprovanteAberto_) return ecf_->recuse(RecusaECF::CancelamentoNaoPermitido);
        comprovanteAberto_ = false;
        return ecf_->sucesso();
    });
}
int EpsonSimulada::EPSON_Gaveta_Abrir(int gaveta) {
    return comando(QStringLiteral("Gaveta_Abrir %1").arg(gaveta), [&] { return ecf_->acionaGaveta(); });
}
int EpsonSimulada::EPSON_Fiscal_Configurar_Codigo_Barras_Mensagem(int a, int b, int altura, int c, int d, int e) {
    return comando(QStringLiteral("Fiscal_Configurar_Codigo_Barras_Mensagem %1|%2|%3|%4|%5|%6")
                       .arg(a)
                       .arg(b)
                       .arg(altura)
                       .arg(c)
                       .arg(d)
                       .arg(e),
                   [&] { return ecf_->sucesso(); });
}
int EpsonSimulada::EPSON_NaoFiscal_Imprimir_Codigo_Barras(int tipo, int altura, int a, int b, int c,
                                                          const QString& digitos) {
    return comando(QStringLiteral("NaoFiscal_Imprimir_Codigo_Barras %1|%2|%3|%4|%5|%6")
                       .arg(tipo)
                       .arg(altura)
                       .arg(a)
                       .arg(b)
                       .arg(c)
                       .arg(digitos),
                   [&] { return ecf_->codigoBarras(digitos); });
}

// --- Fiscal files -------------------------------------------------------------------------------

int EpsonSimulada::EPSON_Obter_Dados_MF_MFD(const QString& inicial, const QString& final_, int tipo, int campos, int a,
                                            int b, const QString& pasta) {
    return comando(QStringLiteral("Obter_Dados_MF_MFD %1|%2|%3|%4|%5|%6|%7")
                       .arg(inicial, final_)
                       .arg(tipo)
                       .arg(campos)
                       .arg(a)
                       .arg(b)
                       .arg(pasta),
                   [&] {
                       if (tipo != 0 && tipo != 2) return ecf_->recuse(RecusaECF::TipoParametro);
                       QStringList linhas;
                       const StatusECF s = ecf_->leiaMFD(tipo == 2, inicial, final_, linhas);
                       if (s.executado() && !SaveFileFromStringList(pasta + "_ESP.txt", linhas))
                           return ecf_->recuse(RecusaECF::NaoExecutado);
                       return s;
                   });
}
int EpsonSimulada::EPSON_Obter_Arquivos_Binarios(const QString& inicial, const QString& final_, int tipo,
                                                 const QString& arquivoMF, const QString& arquivoMFD) {
    return comando(QStringLiteral("Obter_Arquivos_Binarios %1|%2|%3|%4|%5").arg(inicial, final_).arg(tipo).arg(arquivoMF, arquivoMFD),
                   [&] {
                       if (tipo != 0 && tipo != 2) return ecf_->recuse(RecusaECF::TipoParametro);
                       QStringList mfd, mf;
                       StatusECF s = ecf_->leiaMFD(tipo == 2, inicial, final_, mfd);
                       if (!s.executado()) return s;
                       s = ecf_->leiaMF(QDate(2000, 1, 1), ecf_->agora().date(), mf);
                       if (!s.executado()) return s;
                       // The binary images: the lines as the printer keeps them, compressed.
                       for (const auto& [arquivo, linhas] : {std::pair{arquivoMF, mf}, std::pair{arquivoMFD, mfd}}) {
                           QFile f(arquivo);
                           if (!f.open(QIODevice::WriteOnly) || f.write(qCompress(Codec::paraWin1252(linhas.join("\r\n")))) < 0)
                               return ecf_->recuse(RecusaECF::NaoExecutado);
                       }
                       return s;
                   });
}
int EpsonSimulada::EPSON_Obter_Arquivo_Binario_MF(const QString& arquivo) {
    return comando("Obter_Arquivo_Binario_MF " + arquivo, [&] {
        QStringList mf;
        const StatusECF s = ecf_->leiaMF(QDate(2000, 1, 1), ecf_->agora().date(), mf);
        if (!s.executado()) return s;
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(qCompress(Codec::paraWin1252(mf.join("\r\n")))) < 0)
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

BibliotecaEmUso<BibliotecaEpsonFiscal, EpsonSimulada>& epson() {
    static BibliotecaEmUso<BibliotecaEpsonFiscal, EpsonSimulada> b;
    return b;
}

}  // namespace

BibliotecaEpsonFiscal* bibliotecaEpsonFiscal() { return epson().atual(); }

void instaleBibliotecaEpsonFiscal(BibliotecaEpsonFiscal* biblioteca) { epson().instale(biblioteca); }
