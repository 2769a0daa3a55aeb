// The grand total of the day's close comes from the printer or the close does not go on: a
// printer that cannot tell it never gives the day a total of 0.
#include "reducaoz_teste.h"

#include "common/operador.h"

namespace {

// Confirms the Z with its digit, setting the printer's faults at that moment; every other box
// or form is seen and closed.
class OperadorDoZ final : public Operador {
public:
    explicit OperadorDoZ(ConfiguracaoFalhasECF falhas) : falhas_(std::move(falhas)), anterior_(&operador()) {
        instaleOperador(this);
    }
    ~OperadorDoZ() override { instaleOperador(anterior_); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        return {pedido.tipo == TipoPedido::Pergunta ? int(mrNo) : int(mrOk), {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome != QLatin1String("TfrmReducaoZ_Confirmacao")) return mrOk;
        GraveFalhasECF(PastaECFSimulado(), falhas_);
        auto& f = static_cast<TfrmReducaoZ_Confirmacao&>(d);
        return f.logica().tecla(0, QString(f.logica().digito()));
    }

private:
    ConfiguracaoFalhasECF falhas_;
    Operador* anterior_;
};

// Model 27 through its driver on the simulated printer, a day sold on it.
class GrandeTotalZ : public ReducaoZGuardadaTeste {
protected:
    void SetUp() override {
        ReducaoZGuardadaTeste::SetUp();
        impressoraDeBiblioteca(27);
        ECFSimulado ecf(PastaECFSimulado());
        cupomPago(ecf);
        instaleBibliotecaElgin(nullptr);
        instaleDriverECF(27, &DriverElginUranoTH());
    }
    void TearDown() override {
        GraveFalhasECF(PastaECFSimulado(), {});
        ImpFiscal_FechaPorta();
        instaleDriverECF(27, nullptr);
        instaleBibliotecaElgin(nullptr);
        ReducaoZGuardadaTeste::TearDown();
    }
};

TEST_F(GrandeTotalZ, APrinterThatCannotTellItsGrandTotalIsNotReduced) {
    ConfiguracaoFalhasECF silenciosa, recusa, cortada;
    silenciosa.semResposta = true;
    recusa.erro = true;
    cortada.ruido = "CORTE";
    for (const auto& [nome, falhas] : {std::pair{"silent", silenciosa}, {"refusing", recusa}, {"cut", cortada}}) {
        SCOPED_TRACE(nome);
        {
            OperadorDoZ operador(falhas);
            ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
            EXPECT_FALSE(z.Execute());
            EXPECT_FALSE(z.travada());
        }
        GraveFalhasECF(PastaECFSimulado(), {});
        EXPECT_EQ(reducoesImpressora(), 0);
        EXPECT_FALSE(QFile::exists(ArquivoGuardaReducaoZ()));
        RegReducaoZ r;
        EXPECT_FALSE(ReturnUltimaReducaoZ_ByECF(r, 1)) << "no day recorded with GT " << ValorToTexto(r.leia<"GTFINAL">()).toStdString();
        const QStringList log = logZ();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains(QString::fromUtf8("AO LER O GT (GRANDE TOTAL) ANTES DA REDUÇÃO Z. REDUÇÃO Z NÃO EMITIDA.")))
            << log.last().toStdString();
        QFile::remove(ArquivoLogReducaoZManual());
    }
    // The printer answering again, the Z goes through with the total it tells.
    {
        OperadorDoZ operador({});
        ReducaoZGuardada z(false, 0, FontesEncerrantesZ());
        EXPECT_TRUE(z.Execute());
    }
    EXPECT_EQ(reducoesImpressora(), 1);
    RegReducaoZ r;
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(r.leia<"GTFINAL">(), TextoToValor("59,00"));
}

// The day registered after an automatic Z: a model that keeps no data of the last reduction gives
// the total it has now, and none when it cannot tell it.
TEST_F(GrandeTotalZ, TheDayOfAnAutomaticZIsNotRecordedWithoutItsGrandTotal) {
    const int32_t dia = DataToDiaSerial(DiaZ);
    estadoCupom().NumeroReducaoECF = 2;
    ConfiguracaoFalhasECF silenciosa;
    silenciosa.semResposta = true;
    GraveFalhasECF(PastaECFSimulado(), silenciosa);
    {
        OperadorDoZ operador(silenciosa);
        RegistreDiaReducaoZ(dia);
    }
    RegReducaoZ r;
    EXPECT_FALSE(ReturnUltimaReducaoZ_ByECF(r, 1)) << "GT " << ValorToTexto(r.leia<"GTFINAL">()).toStdString();
    GraveFalhasECF(PastaECFSimulado(), {});
    RegistreDiaReducaoZ(dia);
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(r, 1));
    EXPECT_EQ(r.leia<"DATA">(), dia);
    EXPECT_EQ(r.leia<"GTFINAL">(), TextoToValor("59,00"));
}

}  // namespace
